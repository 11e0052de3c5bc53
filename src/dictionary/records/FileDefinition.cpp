/*
 * Reads and writes a content file entry as four unnamed binary fields.
 */
#include "dictionary/records/FileDefinition.h"

#include "dictionary/serialization/BinaryReader.h"
#include "dictionary/serialization/BinaryWriter.h"

bool FileDefinition::Deserialize(Serialization::Binary::BinaryReader& reader,
                                 Serialization::ISerializationContext*)
{
    // The reads mirror the order and widths in Serialize; change both together, or later fields
    // and entries are misread.
    File = reader.ReadString();
    Url = reader.ReadString();
    Size = reader.ReadInt32();
    Required = reader.ReadBoolean();
    return true;
}

void FileDefinition::Serialize(Serialization::Binary::BinaryWriter& writer) const
{
    writer.WriteString(File);
    writer.WriteString(Url);
    writer.Write<int32_t>(Size, "Size");
    writer.WriteBool(Required);
}
