/*
 * Holds the player profiles in memory and mirrors them to the files of the save folder. Init makes
 * the slots and SetSavePath names the folder; both come before LoadAll, which reads the files,
 * closes gaps and applies the current player's settings. Changes to the list save everything,
 * while progress saves only the list file and the current slot. A save turns its data into bytes
 * on the calling thread and passes them to RunFileJob, which writes at once or through m_Writer,
 * so code that reads the files back calls FinishWrites first.
 */
#include "core/PlayersManager.h"

#include "core/Console.h"
#include "core/FileSystem.h"
#include "core/GameApplication.h"
#include "core/StringUtils.h"
#include "platform/OperatingSystem.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <pugixml.hpp>
#include <sstream>

namespace TVZ
{
namespace
{
// More slots than any players window shows; a larger count from the configuration is a typo.
constexpr int MAX_PLAYERS = 1000;
// Far beyond any profile: a larger file is not read into memory.
constexpr size_t MAX_PROFILE_MIB = 16;
constexpr size_t MAX_PROFILE_BYTES = MAX_PROFILE_MIB * 1024u * 1024u;
// What a refused profile is kept as, beside the folder's files, before its player starts over.
const wchar_t* const KEPT_SUFFIX = L".corrupted";

// Appended to the full file name: slot 3 has player_3.dat.size and, with the next suffix added,
// player_3.dat.size.new. IsOwnFileName spells out the same names and has to change with these.
const wchar_t* const SIZE_SUFFIX = L".size";
const wchar_t* const PENDING_SUFFIX = L".new";
// What a length file of another size reads as: no profile has this length.
constexpr int64_t NOT_A_LENGTH = INT64_MIN;

IFileSystem* Files()
{
    return g_Application ? g_Application->m_FileSystem : nullptr;
}

enum class EFileRead
{
    MISSING,   // it does not open
    WHOLE,     // read to its end
    TOO_LARGE, // read as far as the limit; there is more
};

// The whole file, or as much of it as the limit allows.
EFileRead ReadWholeFile(const std::wstring& path, std::string& bytes)
{
    IFileSystem* files = Files();
    std::FILE* file = files ? files->OpenFileWide(path, L"rb") : nullptr;
    if (!file)
        return EFileRead::MISSING;
    bytes.clear();
    char buffer[4096];
    size_t got = 0;
    while (bytes.size() < MAX_PROFILE_BYTES &&
           (got = std::fread(buffer, 1, std::min(sizeof(buffer), MAX_PROFILE_BYTES - bytes.size()), file)) > 0)
        bytes.append(buffer, got);
    // A file of exactly the limit is still whole; it takes one more readable byte to make it too
    // large.
    const bool more = bytes.size() >= MAX_PROFILE_BYTES && std::fgetc(file) != EOF;
    std::fclose(file);
    return more ? EFileRead::TOO_LARGE : EFileRead::WHOLE;
}

bool IsDecimal(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The names the manager writes in the save folder: "players.dat" and each slot's
// "player_N.dat", "player_N.dat.size" and "player_N.dat.size.new".
bool IsOwnFileName(const std::string& name)
{
    if (name == "players.dat")
        return true;
    const std::string prefix = "player_";
    if (name.rfind(prefix, 0) != 0)
        return false;
    // The digits must fill the space between the prefix and the first ".dat": "player_12.dat.size"
    // gives "12" and the rest ".dat.size", while "player_.dat" and "player_a.dat" are refused.
    const size_t dat = name.find(".dat", prefix.size());
    if (dat == std::string::npos || !IsDecimal(name.substr(prefix.size(), dat - prefix.size())))
        return false;
    const std::string rest = name.substr(dat);
    return rest == ".dat" || rest == ".dat.size" || rest == ".dat.size.new";
}

std::string LengthBytes(int32_t length)
{
    // Lowest byte first, whatever the machine's byte order: 300 (0x12C) becomes 2C 01 00 00.
    // ReadStoredLength reverses this.
    const uint32_t value = static_cast<uint32_t>(length);
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// Adds fixed Unicode distances, since towlower depends on the locale: U+0401 plus 80 is U+0451,
// U+0410 plus 32 is U+0430. The multiplication sign 0xD7 is left out because 32 more is 0xF7, the
// division sign. Other characters come back unchanged.
wchar_t LowerLetter(wchar_t c)
{
    if (c >= L'A' && c <= L'Z')
        return static_cast<wchar_t>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) // Latin-1 capitals, the multiplication sign aside
        return static_cast<wchar_t>(c + 32);
    if (c >= 0x0400 && c <= 0x040F) // Cyrillic capitals with marks (Ё, Ї, ...)
        return static_cast<wchar_t>(c + 80);
    if (c >= 0x0410 && c <= 0x042F)
        return static_cast<wchar_t>(c + 32);
    return c;
}
} // namespace

// Until SetProfileFactory is called the slots are plain CBasePlayer objects. A game's factory has
// to be set before Init, which makes the profiles.
CPlayersManager::CPlayersManager()
    : m_Factory([] { return std::make_unique<CBasePlayer>(); })
{
}

// Destroys the profiles of an earlier call, so pointers taken from GetProfile or GetCurrentPlayer
// before it must not be used afterwards.
void CPlayersManager::Init(int count)
{
    if (count > MAX_PLAYERS)
    {
        PrintError("players_count %d is more than %d; %d players are kept", count, MAX_PLAYERS, MAX_PLAYERS);
        count = MAX_PLAYERS;
    }
    m_PlayersCount = count > 0 ? count : 0;
    m_Profiles.clear();
    for (int i = 0; i < m_PlayersCount; ++i)
    {
        std::unique_ptr<CBasePlayer> profile = m_Factory();
        profile->m_Created = false;
        profile->m_Index = i;
        if (i == 0)
            m_ProfileKind = profile->GetKind();
        m_Profiles.push_back(std::move(profile));
    }
    m_Spare = m_Factory();
    m_Spare->m_Index = -1;
    m_Spare->m_Created = true;
    m_Spare->Reset();
    // The empty name marks a player who has not been named; AdoptSpare looks for it when it gives
    // the default name.
    m_Spare->SetName(L"");
    m_Current = -1;
}

void CPlayersManager::SetSavePath(const std::string& company, const std::string& product, const std::string& publisher)
{
    m_SaveFolder = GetSaveDirectory(company, product, publisher);
    m_ListFilePath = m_SaveFolder + L"players.dat";
    // A missing folder is only reported. The paths stay set, so later saves still try to write
    // there.
    if (g_Application && !g_Application->m_FileSystem->IsDirectoryWide(m_SaveFolder))
        PrintError("Cannot create the save folder %s; progress will not be kept", WideToUtf8(m_SaveFolder).c_str());
}

std::wstring CPlayersManager::GetProfilePath(int slot) const
{
    return m_SaveFolder + L"player_" + std::to_wstring(slot) + L".dat";
}

CPlayersManager::~CPlayersManager()
{
    // Waiting jobs hold a plain pointer to the file system, which therefore has to outlive this
    // manager.
    m_Writer.Stop();
}

void CPlayersManager::SetWritesInBackground(bool on)
{
    // The flag changes first, so a job given after the switch runs at once and not on the writer
    // that is being stopped.
    m_WritesInBackground = on;
    if (!on)
        m_Writer.Stop();
}

void CPlayersManager::FinishWrites()
{
    m_Writer.Finish();
}

// A job may run later on another thread, so it must own what it uses: the callers capture copies
// of paths and bytes, not the manager or a profile. The files of one slot share one target name.
void CPlayersManager::RunFileJob(const std::string& target, CFileWriter::Job job)
{
    if (m_WritesInBackground)
        m_Writer.Submit(target, std::move(job));
    else
        job();
}

void CPlayersManager::LoadAll()
{
    if (!g_Application)
        return;
    // The clean-up and the reads below must not meet a save that is still being written.
    FinishWrites();
    if (!m_SaveFolder.empty())
    {
        if (const int removed = RemoveStaleTemporaries(m_SaveFolder, IsOwnFileName))
            PrintNote("Removed %d temporary files that stopped saves left in %s", removed, WideToUtf8(m_SaveFolder).c_str());
    }
    // A first run has no profile file at all. (A missing first file alone is a gap that the
    // players behind it close.)
    bool any = false;
    // Only tests whether some profile file opens, and stops at the first that does.
    for (int i = 0; i < m_PlayersCount && !any; ++i)
    {
        if (std::FILE* file = g_Application->m_FileSystem->OpenFileWide(GetProfilePath(i), L"rb"))
        {
            std::fclose(file);
            any = true;
        }
    }
    // Nothing is written on a first run. Slot 0 becomes current when the configuration asks for a
    // default player; otherwise m_Current stays -1 and the spare profile stands in.
    if (!any)
    {
        g_Application->m_Config.GetBool("use_default_player", m_UseDefaultPlayer);
        m_Current = -1;
        if (m_UseDefaultPlayer && !m_Profiles.empty())
        {
            m_Profiles[0]->Reset();
            m_Current = 0;
        }
    }
    else
    {
        // The list comes first because it gives m_Current as a slot number of the files, which
        // CloseGaps then changes along with the profiles it moves.
        LoadList();
        for (int i = 0; i < m_PlayersCount; ++i)
            LoadProfile(i);
        const bool moved = CloseGaps();
        // The named slot may have had no file. CloseGaps carries m_Current along with that empty
        // profile, so the test also holds after a move.
        if (m_Current >= 0 && !m_Profiles[m_Current]->m_Created)
        {
            PrintError("players.dat names slot %d, which holds no player; nobody is current", m_Current);
            m_Current = -1;
        }
        // Comes after the check above, so the list file gets the corrected index together with the
        // new slot numbers.
        if (moved)
            SaveAll();
    }
    ApplyCurrentSettings();
}

// Keeps a missing file apart from an unusable one: LoadProfile takes the first as length 0, while
// NOT_A_LENGTH equals no file size and so never matches.
std::optional<int64_t> CPlayersManager::ReadStoredLength(const std::wstring& path) const
{
    std::string bytes;
    const EFileRead read = ReadWholeFile(path, bytes);
    if (read == EFileRead::MISSING)
        return std::nullopt;
    if (read == EFileRead::TOO_LARGE || bytes.size() != 4)
        return NOT_A_LENGTH;
    // Each byte goes through unsigned char, or a byte of 0x80 and above would be sign-extended and
    // set the higher bits too.
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return static_cast<int32_t>(value);
}

// Called from LoadAll, which has checked g_Application and finished the waiting writes. A refused
// or damaged profile still gives true, because its slot holds a player; only a missing file leaves
// the slot free.
bool CPlayersManager::LoadProfile(int slot)
{
    const std::wstring path = GetProfilePath(slot);
    const std::wstring sizePath = path + SIZE_SUFFIX;
    const std::wstring pendingPath = sizePath + PENDING_SUFFIX;
    const std::string utf8Path = WideToUtf8(path);
    std::string stored;
    const EFileRead read = ReadWholeFile(path, stored);
    if (read == EFileRead::MISSING)
    {
        // A pending length without a document belongs to a save that never got its profile in
        // place, so it has nothing to complete.
        g_Application->m_FileSystem->DeleteFileWide(pendingPath);
        return false;
    }
    if (read == EFileRead::TOO_LARGE)
        PrintError("Profile %s is larger than %zu MiB: it is not read", utf8Path.c_str(), MAX_PROFILE_MIB);
    const int64_t length = static_cast<int64_t>(stored.size());
    // Say a 300-byte profile is replaced by one of 320 bytes. Stopped before the document is
    // written, the save leaves 300 and 300, which match, and the pending 320 is dropped. Stopped
    // after it, the document has 320 bytes against a recorded 300, and the pending 320 confirms
    // the new one.
    int64_t recorded = ReadStoredLength(sizePath).value_or(0); // no length file: 0
    if (recorded != length && ReadStoredLength(pendingPath) == length)
    {
        // A save stopped between the document and its length: the pair is completed.
        g_Application->m_FileSystem->WriteFileWide(sizePath, LengthBytes(static_cast<int32_t>(length)).data(), 4);
        recorded = length;
    }
    g_Application->m_FileSystem->DeleteFileWide(pendingPath);

    const std::string text = DecodeProfile(stored);
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    CBasePlayer& profile = *m_Profiles[slot];
    // The text is decoded and parsed before this test because even a refused document may give up
    // its player's name below.
    if (recorded != length || read == EFileRead::TOO_LARGE)
    {
        PrintNote("File is corrupted! %s", utf8Path.c_str());
        KeepRefusedProfile(path, "The refused profile is kept as %s; its player starts over");
        profile.Reset();
        profile.m_Corrupted = true;
        // A missing element or attribute tests false here, and the name that Reset left stays.
        if (pugi::xml_attribute name = document.child("system").child("name").attribute("value"))
            profile.SetName(Utf8ToWide(name.value()));
        return true;
    }
    if (!parsed)
    {
        PrintError("Profile %s is damaged at byte %d (%s); what was read before is kept", utf8Path.c_str(),
                   static_cast<int>(parsed.offset), parsed.description());
        KeepRefusedProfile(path, "The damaged profile is kept whole as %s");
    }
    profile.Load(document);
    return true;
}

void CPlayersManager::KeepRefusedProfile(const std::wstring& path, const char* note)
{
    // The next save writes over the profile's name: its bytes stay under another.
    const std::wstring kept = KeepBeside(path, KEPT_SUFFIX);
    if (!kept.empty())
        PrintNote(note, WideToUtf8(kept).c_str());
}

// Relies on m_Current already being read, and returns true only when slots moved, so that LoadAll
// rewrites the files under their new numbers.
bool CPlayersManager::CloseGaps()
{
    int created = 0;
    bool gap = false;
    for (int i = 0; i < m_PlayersCount; ++i)
    {
        // The n-th created profile has to stand at place n. With slots 0 and 2 created, slot 2
        // compares 1 with 2 and shows the gap; counting stops there, as the answer is known.
        if (m_Profiles[i]->m_Created)
            gap = gap || created++ != i;
    }
    if (!gap)
        return false;
    PrintError("Player files are missing between others; the players behind them move up");
    // The partition moves the owning pointers, not the profiles, so this address stays valid and
    // its new m_Index tells where the current player went.
    CBasePlayer* current = m_Current >= 0 ? m_Profiles[m_Current].get() : nullptr;
    // Stable, so the players keep their order in the list.
    std::stable_partition(m_Profiles.begin(), m_Profiles.end(), [](const auto& p) { return p->m_Created; });
    Renumber();
    if (current)
        m_Current = current->m_Index;
    return true;
}

void CPlayersManager::Renumber()
{
    for (int i = 0; i < m_PlayersCount; ++i)
        m_Profiles[i]->m_Index = i;
}

// With no current player the settings come from the spare profile; there is no profile at all only
// before Init.
void CPlayersManager::ApplyCurrentSettings()
{
    CBasePlayer* profile = GetCurrentPlayer();
    if (!profile || !g_Application)
        return;
    if (profile->m_CustomCursor)
        HideSystemCursor();
    else
        SetArrowCursor();
    g_Application->SetFullscreen(profile->m_Fullscreen);
    CSoundManager& sounds = g_Application->GetSoundManager();
    // Volumes are kept in percent, so 75 becomes 0.75. The sound setting drives both ambience and
    // sounds.
    sounds.SetGroupVolume(profile->m_SoundVolume / 100.0f, "ambience");
    sounds.SetGroupVolume(profile->m_SoundVolume / 100.0f, "sounds");
    sounds.SetGroupVolume(profile->m_MusicVolume / 100.0f, "music");
}

void CPlayersManager::LoadList()
{
    FinishWrites();
    std::string bytes;
    // Without a list file m_Current keeps its value, which is -1 after Init.
    if (m_ListFilePath.empty() || ReadWholeFile(m_ListFilePath, bytes) == EFileRead::MISSING)
        return;
    pugi::xml_document document;
    if (!document.load_buffer(bytes.data(), bytes.size()))
        PrintError("players.dat is damaged; what was read of it is used");
    // A missing attribute reads as 0, the first slot. With five slots, -1 to 4 are accepted, and
    // -1 means nobody is current.
    const int current = document.document_element().attribute("current_player").as_int(0);
    if (current < -1 || current >= m_PlayersCount)
    {
        PrintError("players.dat names slot %d, outside -1 to %d; nobody is current", current, m_PlayersCount - 1);
        m_Current = -1;
        return;
    }
    m_Current = current;
}

void CPlayersManager::SaveList()
{
    if (!g_Application || m_ListFilePath.empty())
        return;
    pugi::xml_document document;
    document.append_child("config").append_attribute("current_player") = m_Current;
    std::ostringstream text;
    document.save(text);
    IFileSystem* files = g_Application->m_FileSystem;
    RunFileJob("list", [files, path = m_ListFilePath, bytes = text.str()] {
        if (files)
            files->WriteFileWide(path, bytes.data(), bytes.size());
    });
}

void CPlayersManager::SaveAll()
{
    SaveList();
    // Free slots lose their files because a player who moved up is now stored under a lower
    // number. After slot 0 of two is deleted, the other player is written as player_0.dat, and a
    // leftover player_1.dat would load as a second copy.
    for (int i = 0; i < m_PlayersCount; ++i)
    {
        if (m_Profiles[i]->m_Created)
            WriteProfile(i);
        else
            DeleteProfileFiles(i);
    }
    FinishWrites();
}

void CPlayersManager::WriteProfile(int slot)
{
    IFileSystem* files = Files();
    if (!files || m_SaveFolder.empty())
        return;
    // The profile becomes text here and not in the job, so play can go on changing it while the
    // bytes wait to be written.
    pugi::xml_document document;
    m_Profiles[slot]->Save(document);
    std::ostringstream text;
    document.save(text);
    std::string stored = EncodeProfile(text.str());
    // Counts the encoded bytes, including each added 13, since LoadProfile compares it with the
    // file size before decoding.
    const std::string length = LengthBytes(static_cast<int32_t>(stored.size()));
    const std::wstring path = GetProfilePath(slot);
    RunFileJob("slot " + std::to_string(slot), [files, path, stored = std::move(stored), length] {
        const std::wstring sizePath = path + SIZE_SUFFIX;
        const std::wstring pendingPath = sizePath + PENDING_SUFFIX;
        // The length waits beside the pair until both files hold the new profile.
        if (!files->WriteFileWide(pendingPath, length.data(), length.size()))
            return;
        if (!files->WriteFileWide(path, stored.data(), stored.size()))
        {
            // The pending length describes a document that was not written, so it is withdrawn.
            files->DeleteFileWide(pendingPath);
            return;
        }
        // If the length file cannot be written, the pending one stays, and the next LoadProfile
        // completes the pair from it.
        if (files->WriteFileWide(sizePath, length.data(), length.size()))
            files->DeleteFileWide(pendingPath);
    });
}

void CPlayersManager::DeleteProfileFiles(int slot)
{
    IFileSystem* files = Files();
    if (!files || m_SaveFolder.empty())
        return;
    // The profile first: without it the slot is free whatever else is left.
    RunFileJob("slot " + std::to_string(slot), [files, path = GetProfilePath(slot)] {
        files->DeleteFileWide(path);
        files->DeleteFileWide(path + SIZE_SUFFIX);
        files->DeleteFileWide(path + SIZE_SUFFIX + PENDING_SUFFIX);
    });
}

// AdoptSpare has to run before SaveList, because it sets m_Current to the slot it fills and the
// list file must name that slot.
void CPlayersManager::SaveCurrent()
{
    if (m_Current < 0 && !AdoptSpare())
    {
        SaveList();
        return;
    }
    SaveList();
    if (m_Current >= m_PlayersCount)
        return;
    // The current slot can be free: deleting the last player leaves m_Current at 0 with no player
    // there.
    if (!m_Profiles[m_Current]->m_Created)
        DeleteProfileFiles(m_Current);
    else
        WriteProfile(m_Current);
}

bool CPlayersManager::AdoptSpare()
{
    // Created profiles fill the first places, so their count is also the index of the first free
    // slot.
    const int slot = GetCreatedCount();
    if (slot >= m_PlayersCount)
    {
        // Told once, since this is reached at every save. With no slots at all there is nothing to
        // report.
        if (m_PlayersCount > 0 && !m_SpareUnsavedTold)
            PrintError("Every player slot is taken: the progress made without a player is not saved");
        m_SpareUnsavedTold = true;
        return false;
    }
    // A fresh spare; its reset gives the default name to a player that had none.
    std::unique_ptr<CBasePlayer> spare = m_Factory();
    spare->Reset();
    const std::wstring defaultName = spare->GetName();
    spare->m_Index = -1;
    spare->m_Created = true;
    spare->SetName(L"");

    // The spare object itself moves into the slot, so its progress goes along and pointers to it
    // now lead to the new player. The free profile that was in the slot is destroyed.
    m_Profiles[slot] = std::move(m_Spare);
    m_Spare = std::move(spare);
    CBasePlayer& player = *m_Profiles[slot];
    player.m_Index = slot;
    player.m_Created = true;
    if (player.GetName().empty())
        player.SetName(defaultName);
    m_Current = slot;
    return true;
}

void CPlayersManager::AddPlayer(const std::wstring& name)
{
    const int slot = GetCreatedCount();
    if (slot >= m_PlayersCount)
        return;
    // A new player starts from the constructed profile, not from what a deleted one left.
    std::unique_ptr<CBasePlayer> fresh = m_Factory();
    fresh->m_Index = slot;
    m_Profiles[slot] = std::move(fresh);
    CBasePlayer& player = *m_Profiles[slot];
    player.Reset();
    player.SetName(name);
    // m_Current still names the previous player here, so it may change only after this copy. When
    // nobody was current, the new player keeps the values from Reset.
    if (m_Current != -1)
    {
        const CBasePlayer& current = *GetCurrentPlayer();
        player.m_MusicVolume = current.m_MusicVolume;
        player.m_SoundVolume = current.m_SoundVolume;
        player.m_Fullscreen = current.m_Fullscreen;
        player.m_CustomCursor = current.m_CustomCursor;
    }
    m_Current = slot;
    SaveAll();
}

// The freed profile is swapped step by step to the end: deleting A from A, B, C gives B, C, A,
// with A no longer created. The others keep their order and their objects; only their indexes
// change.
void CPlayersManager::DeletePlayer(int index)
{
    if (index < 0 || index >= m_PlayersCount)
        return;
    // Its files go with the SaveAll below, which writes the players behind it over them first:
    // a stop halfway never leaves a gap between the players' files.
    m_Profiles[index]->m_Created = false;
    for (int i = index; i + 1 < m_PlayersCount; ++i)
        std::swap(m_Profiles[i], m_Profiles[i + 1]);
    Renumber();
    // A current player behind the deleted one moved up a place, so the index follows: with C
    // current, 2 becomes 1.
    if (m_Current > index)
        --m_Current;
    // When the current player was deleted from the end of the list, the one before it takes over:
    // with A and B, deleting B at 1 makes A at 0 current.
    if (m_Current >= GetCreatedCount())
        --m_Current;
    // An index below the list becomes 0, as after deleting the only player; GetCurrentPlayer then
    // returns slot 0 and not the spare profile.
    if (m_Current < 0)
        m_Current = 0;
    SaveAll();
}

bool CPlayersManager::IsNameTaken(bool skipCurrent, const std::wstring& name)
{
    const std::wstring lowered = ToLowerCyrillic(name);
    // The spare profile has index -1, which equals no slot, so nobody is skipped while no player
    // is current. This needs m_Index to match the place in the list, which Renumber restores after
    // moves.
    const int currentIndex = GetCurrentPlayer() ? GetCurrentPlayer()->m_Index : -1;
    for (int i = 0; i < m_PlayersCount; ++i)
    {
        if (skipCurrent && i == currentIndex)
            continue;
        // A free slot may still hold the name of a deleted player, which can be used again.
        if (!m_Profiles[i]->m_Created)
            continue;
        if (ToLowerCyrillic(m_Profiles[i]->GetName()) == lowered)
            return true;
    }
    return false;
}

std::wstring CPlayersManager::ToLowerCyrillic(const std::wstring& name)
{
    std::wstring lowered = name;
    for (wchar_t& c : lowered)
        c = LowerLetter(c);
    return lowered;
}

std::string CPlayersManager::EncodeProfile(const std::string& document)
{
    std::string scrambled = document;
    ScrambleSaveBytes(scrambled);
    std::string stored;
    // Room for some added bytes; the string still grows if more are needed.
    stored.reserve(scrambled.size() + scrambled.size() / 16);
    for (char c : scrambled)
    {
        if (c == '\n')
            stored += '\r';
        stored += c;
    }
    return stored;
}

std::string CPlayersManager::DecodeProfile(const std::string& stored)
{
    std::string scrambled;
    scrambled.reserve(stored.size());
    for (size_t i = 0; i < stored.size(); ++i)
    {
        // Drops only the 13 that encoding put before a 10. Scrambled bytes 13 10 are stored as 13
        // 13 10: the first 13 is followed by 13 and stays, the second is dropped, and 13 10 comes
        // back.
        if (stored[i] == '\r' && i + 1 < stored.size() && stored[i + 1] == '\n')
            continue;
        scrambled += stored[i];
    }
    // The same call both scrambles and restores, so it must remain its own inverse or existing
    // saves could not be read.
    ScrambleSaveBytes(scrambled);
    return scrambled;
}

bool CPlayersManager::SaveConfigFile(const CConfig& store, const std::string& fileName)
{
    FinishWrites();
    // The TVZ:: prefix is needed: inside the class the plain name finds this method and not the
    // free function.
    return g_Application && TVZ::SaveConfigFile(*g_Application->m_FileSystem, store, m_SaveFolder, fileName);
}

CConfig CPlayersManager::LoadConfigFile(const std::string& fileName)
{
    FinishWrites();
    return g_Application ? TVZ::LoadConfigFile(*g_Application->m_FileSystem, m_SaveFolder, fileName) : CConfig();
}

// The manager keeps ownership. The pointer ends when its profile is replaced, as when Init remakes
// the list or a new player fills the slot.
CBasePlayer* CPlayersManager::GetCurrentPlayer()
{
    if (m_Current >= 0 && m_Current < static_cast<int>(m_Profiles.size()))
        return m_Profiles[m_Current].get();
    return m_Spare.get();
}

CBasePlayer* CPlayersManager::GetProfile(int index)
{
    if (index < 0 || index >= static_cast<int>(m_Profiles.size()))
        return nullptr;
    return m_Profiles[index].get();
}

// AddPlayer and AdoptSpare use this count as the first free slot, which is right only while
// CloseGaps and DeletePlayer keep the created profiles in front.
int CPlayersManager::GetCreatedCount() const
{
    int count = 0;
    for (const auto& profile : m_Profiles)
        count += profile->m_Created ? 1 : 0;
    return count;
}
} // namespace TVZ
