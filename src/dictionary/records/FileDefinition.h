#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dictionary/serialization/IBinaryDeserializable.h"
#include "dictionary/serialization/IBinarySerializable.h"

// One entry of the content manifest's file list: which content file a logical asset path names,
// where it is downloaded from, its size and whether it must be there before the game starts. The
// list is entities<FileDefinition>[uint16], keyed by `File`. Binary form only.
class FileDefinition : public Serialization::Binary::IBinaryDeserializable,
                       public Serialization::Binary::IBinarySerializable
{
public:
    // The asset's logical path; also the key of the list.
    std::string File;
    // Relative to the manifest's root address, and the bundle cache's key; empty for an entry that
    // is never downloaded.
    std::string Url;
    int32_t Size = 0;
    bool Required = false;

    const std::string& Id() const { return File; }

    // The four fields in order; always true.
    bool Deserialize(Serialization::Binary::BinaryReader& reader,
                     Serialization::ISerializationContext* context) override;
    void Serialize(Serialization::Binary::BinaryWriter& writer) const override;
    std::string_view TypeName() const override { return "FileDefinition"; }
};
