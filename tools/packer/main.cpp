// Writes a resource pack ("game.pack") from a folder: every file under it becomes one entry
// named by its path relative to the folder, and every folder is listed in the XML index.
//
//   packer <folder> <output file>
//
// Layout (little-endian): "TVZPACK\0", version 1, table length (264 per entry), the table
// (a 256-byte name field holding the name and one extra character, size, offset), the index
// length and the index text, then the entries' bytes.

#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace
{
constexpr size_t kNameFieldSize = 256;
// The 256-byte name field plus 4 bytes of size and 4 bytes of offset.
constexpr size_t kEntrySize = 264;
// The character stored after every name; readers drop it.
constexpr char kNameTail = '~';

struct SFile
{
    std::string name; // relative, "/" separators
    fs::path source;
    // The size found while listing. The table is built from it, so the copy below must deliver
    // exactly this many bytes.
    uint64_t size = 0;
};

// Appends the lowest byte first whatever the host's byte order: 264 (0x108) becomes 08 01 00 00.
void PutU32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Works on the path text alone, without touching the disk. That is enough here because the listed
// paths all start with root.
std::string Relative(const fs::path& path, const fs::path& root)
{
    return path.lexically_relative(root).generic_string();
}

// Returns the exit code, so main can report and leave in one statement. Wrong usage exits with 2
// instead.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "ERROR: %s\n", message.c_str());
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: packer <folder> <output file>\n");
        return 2;
    }
    std::error_code error;
    const fs::path root = fs::canonical(argv[1], error);
    if (error || !fs::is_directory(root))
        return Fail(std::string("not a folder - ") + argv[1]);
    const fs::path output = fs::absolute(argv[2]).lexically_normal();

    std::vector<SFile> files;
    // Folder -> names of its files and subfolders.
    std::map<std::string, std::vector<std::string>> folders;
    // The root is listed under an empty name, even when the folder holds nothing.
    folders[""];
    // An error while stepping ends the loop just as reaching the end does; the check after the
    // loop tells the two apart.
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
    {
        const fs::path path = it->path();
        const std::string name = Relative(path, root);
        const fs::path parent = path.parent_path();
        const std::string folder = parent == root ? std::string() : Relative(parent, root);
        if (it->is_directory())
        {
            // Creates the entry even if nothing is ever added to it, so empty folders reach the
            // index.
            folders[name];
            folders[folder].push_back(path.filename().string());
            continue;
        }
        // Skips a pack left by an earlier run inside the folder, which would otherwise be packed
        // into the new one.
        if (!it->is_regular_file() || fs::absolute(path).lexically_normal() == output)
            continue;
        // The field must hold the name, the tail character and at least one zero byte, so 254
        // characters is the longest name accepted.
        if (name.size() + 1 >= kNameFieldSize)
            return Fail("name too long for the pack - " + name);
        files.push_back({name, path, it->file_size()});
        folders[folder].push_back(path.filename().string());
    }
    if (error)
        return Fail("cannot list " + root.string() + ": " + error.message());
    // Directory order varies between systems; sorting makes the table order repeatable. The
    // offsets and the copy loop both follow this order, so it must not change afterwards.
    std::sort(files.begin(), files.end(), [](const SFile& a, const SFile& b) { return a.name < b.name; });

    pugi::xml_document index;
    pugi::xml_node pack = index.append_child("pack");
    for (auto& [folder, names] : folders)
    {
        std::sort(names.begin(), names.end());
        pugi::xml_node directory = pack.append_child("directory");
        directory.append_attribute("name").set_value(folder.c_str());
        // Subfolders are written as "file" elements too; each also has a "directory" element of
        // its own.
        for (const std::string& name : names)
            directory.append_child("file").append_attribute("name").set_value(name.c_str());
    }
    std::ostringstream indexStream;
    index.save(indexStream, "  ");
    const std::string indexText = indexStream.str();

    const uint64_t tableLength = kEntrySize * files.size();
    // Where the first entry's bytes begin, counted from the start of the pack: 8 bytes of magic, 4
    // of version and 4 of table length, then the table, the index length and the index. Two files
    // and a 100-byte index give 16 + 528 + 4 + 100 = 648.
    uint64_t offset = 16 + tableLength + 4 + indexText.size();
    std::string head;
    head.append("TVZPACK", 7);
    head += '\0';
    PutU32(head, 1);
    if (tableLength > 0x7FFFFFFF)
        return Fail("too many files for one pack");
    PutU32(head, static_cast<uint32_t>(tableLength));
    for (const SFile& file : files)
    {
        // Checked in 64 bits before the casts below, so that size and offset both fit their 32-bit
        // fields.
        if (offset + file.size > 0xFFFFFFFFull)
            return Fail("the pack would exceed 4 GiB");
        // Zero-filled, so "a.txt" is stored as its 5 characters, the tail and 250 zero bytes.
        char field[kNameFieldSize] = {};
        std::memcpy(field, file.name.data(), file.name.size());
        field[file.name.size()] = kNameTail;
        head.append(field, kNameFieldSize);
        PutU32(head, static_cast<uint32_t>(file.size));
        PutU32(head, static_cast<uint32_t>(offset));
        offset += file.size;
    }
    PutU32(head, static_cast<uint32_t>(indexText.size()));
    head += indexText;

    const fs::path temporary = output.string() + ".tmp";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out)
        return Fail("cannot write " + temporary.string());
    bool ok = std::fwrite(head.data(), 1, head.size(), out) == head.size();
    std::vector<char> buffer(1 << 16);
    for (const SFile& file : files)
    {
        std::FILE* in = std::fopen(file.source.c_str(), "rb");
        if (!in)
        {
            ok = false;
            break;
        }
        uint64_t copied = 0;
        size_t got = 0;
        // Copies no more than the listed size: a file that has grown since is cut there, and one
        // that has shrunk fails the check after the loop. Either way the later offsets can't shift
        // unnoticed.
        while (copied < file.size && (got = std::fread(buffer.data(), 1, buffer.size(), in)) > 0)
        {
            got = static_cast<size_t>(std::min<uint64_t>(got, file.size - copied));
            ok = ok && std::fwrite(buffer.data(), 1, got, out) == got;
            copied += got;
        }
        std::fclose(in);
        if (copied != file.size)
            ok = false;
    }
    ok = std::fclose(out) == 0 && ok;
    // The output name is only touched once everything has been written and closed; otherwise the
    // temporary file is removed.
    if (!ok || std::rename(temporary.c_str(), output.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        return Fail("cannot write " + output.string());
    }
    std::printf("%s: %zu files\n", output.c_str(), files.size());
    return 0;
}
