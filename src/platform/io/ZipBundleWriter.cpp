#include "platform/io/ZipBundleWriter.h"

#include <zip.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <utility>

namespace IO
{
namespace
{
std::string ErrorOf(zip_t* zip)
{
    const char* text = zip_error_strerror(zip_get_error(zip));
    return text ? text : "zip error";
}
}  // namespace

ZipBundleWriter& ZipBundleWriter::Add(std::string name, std::vector<uint8_t> bytes, bool stored,
                                      std::string comment)
{
    _entries.push_back({std::move(name), std::move(bytes), stored, std::move(comment)});
    return *this;
}

ZipBundleWriter& ZipBundleWriter::AddText(std::string name, const std::string& text, bool stored)
{
    return Add(std::move(name), std::vector<uint8_t>(text.begin(), text.end()), stored);
}

std::optional<std::vector<uint8_t>> ZipBundleWriter::Build(std::string* error) const
{
    auto fail = [&](std::string reason) -> std::optional<std::vector<uint8_t>>
    {
        if (error)
            *error = std::move(reason);
        return std::nullopt;
    };
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &zipError);
    zip_error_fini(&zipError);
    if (!target)
        return fail("cannot create a buffer");
    zip_source_keep(target);
    zip_t* zip = zip_open_from_source(target, ZIP_TRUNCATE, nullptr);
    if (!zip)
    {
        zip_source_free(target);
        return fail("cannot open an archive on the buffer");
    }
    for (const auto& entry : _entries)
    {
        zip_source_t* source = zip_source_buffer(zip, entry.Bytes.data(), entry.Bytes.size(), 0);
        const zip_int64_t index =
            source ? zip_file_add(zip, entry.Name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0)
        {
            if (source)
                zip_source_free(source);
            std::string reason = "cannot add '" + entry.Name + "': " + ErrorOf(zip);
            zip_discard(zip);
            zip_source_free(target);
            return fail(std::move(reason));
        }
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index),
                                 entry.Stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
        if (!entry.Comment.empty() && entry.Comment.size() <= std::numeric_limits<zip_uint16_t>::max())
            zip_file_set_comment(zip, static_cast<zip_uint64_t>(index), entry.Comment.data(),
                                 static_cast<zip_uint16_t>(entry.Comment.size()), 0);
    }
    if (zip_close(zip) != 0)
    {
        std::string reason = "cannot write the archive: " + ErrorOf(zip);
        zip_discard(zip);
        zip_source_free(target);
        return fail(std::move(reason));
    }
    std::vector<uint8_t> bytes;
    zip_stat_t stat;
    if (zip_source_stat(target, &stat) == 0 && zip_source_open(target) == 0)
    {
        bytes.resize(static_cast<std::size_t>(stat.size));
        const zip_int64_t read = zip_source_read(target, bytes.data(), bytes.size());
        zip_source_close(target);
        if (read < 0 || static_cast<std::size_t>(read) != bytes.size())
        {
            zip_source_free(target);
            return fail("cannot read the archive back");
        }
    }
    zip_source_free(target);
    return bytes;
}

bool ZipBundleWriter::WriteFile(const std::filesystem::path& path, std::string* error) const
{
    auto bytes = Build(error);
    if (!bytes)
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    out.close();
    if (!out)
    {
        if (error)
            *error = "cannot write '" + path.string() + "'";
        return false;
    }
    return true;
}
}  // namespace IO
