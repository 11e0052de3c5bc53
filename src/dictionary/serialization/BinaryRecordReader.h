#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "dictionary/serialization/BinaryReader.h"
#include "dictionary/serialization/BinarySerializableExtension.h"
#include "dictionary/serialization/BinarySerializerExtension.h"
#include "dictionary/serialization/Form.h"
#include "dictionary/serialization/IEntity.h"
#include "dictionary/serialization/OrderedMap.h"
#include "dictionary/serialization/StatName.h"

namespace Serialization
{
class ISerializationContext;
}

namespace Serialization::Binary
{
// Runs a record's field list against its binary form: each field is read in the order listed.
class BinaryRecordReader
{
public:
    static constexpr bool IsReading = true;
    static constexpr bool IsWriting = false;
    static constexpr bool IsBinary = true;
    static constexpr bool IsJson = false;

    BinaryRecordReader(BinaryReader& reader, ISerializationContext* context)
        : _reader(reader), _context(context)
    {
    }

    BinaryReader& Reader() { return _reader; }
    ISerializationContext* Context() const { return _context; }
    // False once the field list asked to leave the record out.
    bool Accepted() const { return _accepted; }
    void Reject() { _accepted = false; }

    template <class T, class W>
    void Int(T& value, Form::WidthTag<W>, std::string_view /*json*/, StatName /*name*/)
    {
        value = static_cast<T>(ReadWidth<W>());
    }

    // An int read with one width and written with another (an id read as int16, written as uint16).
    template <class T, class R, class W>
    void Int(T& value, Form::WidthTag<R> read, Form::WidthTag<W>, std::string_view json, StatName name)
    {
        Int(value, read, json, name);
    }

    void Float(float& value, std::string_view /*json*/) { value = _reader.ReadSingle(); }
    void Double(double& value, std::string_view /*json*/) { value = _reader.ReadDouble(); }
    void Bool(bool& value, std::string_view /*json*/) { value = _reader.ReadBoolean(); }
    void String(std::string& value, std::string_view /*json*/) { value = _reader.ReadString(); }
    void String(std::optional<std::string>& value, std::string_view /*json*/)
    {
        value = _reader.ReadString();
    }

    // A nested record, in place.
    template <class R>
    void Record(R& record, std::string_view /*json*/)
    {
        record.Deserialize(_reader, _context);
    }

    template <class R>
    void Record(std::shared_ptr<R>& record, std::string_view /*json*/)
    {
        if (!record)
            record = std::make_shared<R>();
        record->Deserialize(_reader, _context);
    }

    // list<R>[W]
    template <class R, class W>
    void List(std::vector<std::shared_ptr<R>>& list, Form::WidthTag<W>, std::string_view /*json*/, StatName)
    {
        list = BinarySerializableExtension::ReadList<R>(_reader, _reader.ReadCount<W>(), _context);
    }

    // list<X as R>[W]
    template <class R, class X, class W>
    void List(std::vector<std::shared_ptr<R>>& list, Form::AsTag<X>, Form::WidthTag<W>, std::string_view,
              StatName)
    {
        list = BinarySerializableExtension::ReadList<R, X>(_reader, _reader.ReadCount<W>(), _context);
    }

    // list<S>[W]
    template <class S, class W>
    void List(std::vector<typename S::Value>& list, Form::SerializerTag<S>, Form::WidthTag<W>,
              std::string_view, StatName)
    {
        list = BinarySerializerExtension::ReadList<S>(_reader, _reader.ReadCount<W>(), _context);
    }

    // entities<R>[W]
    template <class K, class R, class W>
    void Entities(OrderedMap<K, std::shared_ptr<R>>& dic, Form::WidthTag<W>, std::string_view, StatName)
    {
        dic = BinarySerializableExtension::ReadEntityDic<K, R>(_reader, _reader.ReadCount<W>(), _context);
    }

    // entities<X as R>[W]
    template <class K, class R, class X, class W>
    void Entities(OrderedMap<K, std::shared_ptr<R>>& dic, Form::AsTag<X>, Form::WidthTag<W>, std::string_view,
                  StatName)
    {
        dic = BinarySerializableExtension::ReadEntityDic<K, R, X>(_reader, _reader.ReadCount<W>(), _context);
    }

    // entities<S>[W]: values read by a serializer, keyed by their Id.
    template <class K, class S, class W>
    void Entities(OrderedMap<K, typename S::Value>& dic, Form::SerializerTag<S>, Form::WidthTag<W>,
                  std::string_view, StatName)
    {
        dic = BinarySerializerExtension::ReadEntityDic<K, S>(_reader, _reader.ReadCount<W>(), _context);
    }

    // map<K,V>[W] or sortedmap<K,V>[W], pairs read by S.
    template <class M, class S, class W>
    void Map(M& dic, Form::SerializerTag<S>, Form::WidthTag<W>, std::string_view, StatName)
    {
        dic = BinarySerializerExtension::ReadPairs<S, M>(_reader, _reader.ReadCount<W>(), _context);
    }

    // ints: an int32 count, then int32 values.
    void IntList(std::vector<int32_t>& list, std::string_view, StatName)
    {
        list = BinarySerializableExtension::ReadIntList(_reader, _reader.ReadInt32());
    }

    // opt<R>: a presence flag, then the record.
    template <class R>
    void Optional(std::shared_ptr<R>& record, std::string_view /*json*/)
    {
        record.reset();
        if (!_reader.ReadBoolean())
            return;
        record = std::make_shared<R>();
        record->Deserialize(_reader, _context);
    }

    // opt<S>: a presence flag, then the value; F is std::optional<S::Value>, or S::Value itself
    // when that is a pointer (null for absent).
    template <class F, class S>
    void Optional(F& field, Form::SerializerTag<S>, std::string_view /*json*/)
    {
        field = F();
        if (!_reader.ReadBoolean())
            return;
        bool success = true;
        auto value =
            BinarySerializerExtension::GetSerializer<S>(_context)->Deserialize(_reader, _context, success);
        if (success)
            field = std::move(value);
    }

    // One value read by a serializer, in place.
    template <class S>
    void Value(typename S::Value& value, Form::SerializerTag<S>, std::string_view /*json*/)
    {
        bool success = true;
        value =
            BinarySerializerExtension::GetSerializer<S>(_context)->Deserialize(_reader, _context, success);
    }

    // The type code of a record family: consumed by the family's serializer before the kind exists.
    template <class T, class W>
    void Code(T& /*code*/, Form::WidthTag<W>, StatName)
    {
    }

private:
    template <class W>
    W ReadWidth()
    {
        if constexpr (std::is_same_v<W, uint8_t>)
            return _reader.ReadByte();
        else if constexpr (std::is_same_v<W, int16_t>)
            return _reader.ReadInt16();
        else if constexpr (std::is_same_v<W, uint16_t>)
            return _reader.ReadUInt16();
        else if constexpr (std::is_same_v<W, int32_t>)
            return _reader.ReadInt32();
        else
            return _reader.ReadInt64();
    }

    BinaryReader& _reader;
    ISerializationContext* _context;
    bool _accepted = true;
};
}  // namespace Serialization::Binary
