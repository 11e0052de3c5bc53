#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/serialization/BinarySerializableExtension.h"
#include "dictionary/serialization/BinarySerializerExtension.h"
#include "dictionary/serialization/BinaryWriter.h"
#include "dictionary/serialization/Form.h"
#include "dictionary/serialization/OrderedMap.h"
#include "dictionary/serialization/StatName.h"

namespace Serialization::Binary
{
// Runs a record's field list as its binary writer: each field is written in the order listed,
// every integer with its declared width under "<record class>.<field>".
class BinaryRecordWriter
{
public:
    static constexpr bool IsReading = false;
    static constexpr bool IsWriting = true;
    static constexpr bool IsBinary = true;
    static constexpr bool IsJson = false;

    BinaryRecordWriter(BinaryWriter& writer, std::string_view className)
        : _writer(writer), _className(className)
    {
    }

    BinaryWriter& Writer() { return _writer; }
    std::string_view ClassName() const { return _className; }
    bool Accepted() const { return true; }
    void Reject() {}

    template <class T, class W>
    void Int(T& value, Form::WidthTag<W>, std::string_view /*json*/, StatName name)
    {
        _writer.Write<W>(value, name.For(_className));
    }

    template <class T, class R, class W>
    void Int(T& value, Form::WidthTag<R>, Form::WidthTag<W> write, std::string_view json, StatName name)
    {
        Int(value, write, json, name);
    }

    void Float(float& value, std::string_view /*json*/) { _writer.WriteSingle(value); }
    void Double(double& value, std::string_view /*json*/) { _writer.WriteDouble(value); }
    void Bool(bool& value, std::string_view /*json*/) { _writer.WriteBool(value); }
    void String(std::string& value, std::string_view /*json*/) { _writer.WriteString(value); }
    void String(std::optional<std::string>& value, std::string_view /*json*/)
    {
        if (!value)
            throw std::invalid_argument("an absent string cannot be written");
        _writer.WriteString(*value);
    }

    template <class R>
    void Record(R& record, std::string_view /*json*/)
    {
        record.Serialize(_writer);
    }

    template <class R>
    void Record(std::shared_ptr<R>& record, std::string_view /*json*/)
    {
        if (!record)
            throw std::invalid_argument("an absent record cannot be written");
        record->Serialize(_writer);
    }

    template <class R, class W>
    void List(std::vector<std::shared_ptr<R>>& list, Form::WidthTag<W>, std::string_view, StatName name)
    {
        BinarySerializableExtension::WriteList<W>(_writer, list, name.For(_className));
    }

    template <class R, class X, class W>
    void List(std::vector<std::shared_ptr<R>>& list, Form::AsTag<X>, Form::WidthTag<W>, std::string_view,
              StatName name)
    {
        BinarySerializableExtension::WriteList<W>(_writer, list, name.For(_className));
    }

    template <class S, class W>
    void List(std::vector<typename S::Value>& list, Form::SerializerTag<S>, Form::WidthTag<W>,
              std::string_view, StatName name)
    {
        BinarySerializerExtension::WriteList<S, W>(_writer, list, name.For(_className));
    }

    template <class K, class R, class W>
    void Entities(OrderedMap<K, std::shared_ptr<R>>& dic, Form::WidthTag<W>, std::string_view, StatName name)
    {
        BinarySerializableExtension::WriteEntityDic<W>(_writer, dic, name.For(_className));
    }

    template <class K, class R, class X, class W>
    void Entities(OrderedMap<K, std::shared_ptr<R>>& dic, Form::AsTag<X>, Form::WidthTag<W>, std::string_view,
                  StatName name)
    {
        BinarySerializableExtension::WriteEntityDic<W>(_writer, dic, name.For(_className));
    }

    template <class K, class S, class W>
    void Entities(OrderedMap<K, typename S::Value>& dic, Form::SerializerTag<S>, Form::WidthTag<W>,
                  std::string_view, StatName name)
    {
        BinarySerializerExtension::WriteEntityDic<S, W>(_writer, dic, name.For(_className));
    }

    template <class M, class S, class W>
    void Map(M& dic, Form::SerializerTag<S>, Form::WidthTag<W>, std::string_view, StatName name)
    {
        BinarySerializerExtension::WriteList<S, W>(_writer, dic, name.For(_className));
    }

    void IntList(std::vector<int32_t>& list, std::string_view, StatName name)
    {
        BinarySerializableExtension::WriteIntList(_writer, list, name.For(_className));
    }

    template <class R>
    void Optional(std::shared_ptr<R>& record, std::string_view /*json*/)
    {
        _writer.WriteBool(record != nullptr);
        if (record)
            record->Serialize(_writer);
    }

    template <class F, class S>
    void Optional(F& field, Form::SerializerTag<S>, std::string_view /*json*/)
    {
        const bool present = static_cast<bool>(field);
        _writer.WriteBool(present);
        if (present)
            BinarySerializerExtension::GetSerializer<S>(_writer.Context())
                ->Serialize(_writer, *Unwrap(field));
    }

    template <class S>
    void Value(typename S::Value& value, Form::SerializerTag<S>, std::string_view /*json*/)
    {
        BinarySerializerExtension::GetSerializer<S>(_writer.Context())->Serialize(_writer, value);
    }

    template <class T, class W>
    void Code(T& code, Form::WidthTag<W>, StatName name)
    {
        _writer.Write<W>(code, name.For(_className));
    }

private:
    // The value an optional field holds: the optional's content, or the pointer itself.
    template <class T>
    static const T* Unwrap(const std::optional<T>& field)
    {
        return &*field;
    }
    template <class T>
    static const std::shared_ptr<T>* Unwrap(const std::shared_ptr<T>& field)
    {
        return &field;
    }

    BinaryWriter& _writer;
    std::string_view _className;
};
}  // namespace Serialization::Binary
