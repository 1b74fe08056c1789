// Generates the game's sounds: short effects (mono), looping ambience and music (stereo).
// Usage: soundgen <data folder>
#include "Synth.h"
#include "VorbisWriter.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace MediaGen;

namespace
{
// Builds a fixed catalogue of sounds in code and writes each as an Ogg Vorbis file below the given
// data folder. Five group functions return lists of Item, which hold synthesised samples with
// their target path and quality; main calls the groups one after another, then encodes and writes
// each item. Effects and Voices pass their sounds through Normalize before storing them, while the
// other groups store what the synthesiser returns. This one sample rate is shared by every
// generator call and by the buffers joined here.
constexpr int RATE = 44100;

// Notes of the tempered scale (A4 = 440 Hz).
constexpr float C4 = 261.63f, D4 = 293.66f, E4 = 329.63f, F4 = 349.23f, G4 = 392.00f, A4 = 440.00f, B4 = 493.88f;
// Notes without a constant are reached by octaves, doubling to go up and halving to go down: D4 *
// 2.0f is 587.32 Hz, between C5 and E5, and A4 * 0.5f is 220 Hz, below C4.
constexpr float C5 = 523.25f, E5 = 659.26f, G5 = 783.99f, C6 = 1046.50f;

// One file to be written. The group functions fill it and main reads it, so a new sound needs just
// another entry in a group.
struct Item
{
    // Relative to the data folder; main puts the root and a slash in front.
    std::string path;
    Pcm pcm;
    // Handed to EncodeVorbis unchanged. The ambience loops use 0.2, the other groups 0.3.
    float quality;
};

// Joins the parts in the order given. The result starts without samples, so its channel count and
// rate are set by hand to mono at RATE before anything is appended; parts are expected in that
// same format.
Pcm Sequence(std::initializer_list<Pcm> parts)
{
    Pcm out;
    out.channels = 1;
    out.rate = RATE;
    for (const Pcm& p : parts)
        Append(out, p);
    return out;
}

std::vector<Item> Effects()
{
    std::vector<Item> items;
    // Normalize runs once on the finished sound, after Sequence has joined its parts, so the parts
    // are not levelled one by one. It has to come before the move, which gives the samples away to
    // the item.
    auto add = [&](const std::string& name, Pcm pcm) {
        Normalize(pcm, 0.8f);
        items.push_back({"sounds/" + name + ".ogg", std::move(pcm), 0.3f});
    };
    add("button_click", Click(RATE, 0.6f));
    add("checkbox_click", Click(RATE, 0.3f));
    add("open_window", Blip(500.0f, 900.0f, 0.18f, RATE, 0.6f));
    add("close_window", Blip(900.0f, 450.0f, 0.18f, RATE, 0.6f));
    add("game_build_complete", Arpeggio({C5, E5, G5, C6}, 0.08f, 0.6f, RATE, 0.7f));
    add("game_building_ready", Chime({G5, C6}, 0.7f, RATE, 0.7f));
    add("game_resource_get", Blip(1200.0f, 1500.0f, 0.08f, RATE, 0.6f));
    // The second blip starts at 1300, above the 1100 where the first one ends, so the pair keeps
    // climbing.
    add("game_resource_add", Sequence({Blip(900.0f, 1100.0f, 0.07f, RATE, 0.6f), Blip(1300.0f, 1500.0f, 0.09f, RATE, 0.6f)}));
    add("game_queue_remove", Blip(500.0f, 300.0f, 0.12f, RATE, 0.6f));
    add("game_path_blocked", Thud(90.0f, 0.35f, RATE, 0.8f));
    add("game_hit_pick_wood", Thud(180.0f, 0.15f, RATE, 0.8f));
    add("game_hit_repair", Sequence({Click(RATE, 0.9f), Thud(300.0f, 0.1f, RATE, 0.6f)}));
    add("game_master_repair", Sequence({Thud(250.0f, 0.12f, RATE, 0.7f), Thud(250.0f, 0.12f, RATE, 0.7f)}));
    add("game_carry_tree", Thud(70.0f, 0.4f, RATE, 0.8f));
    // E5 * 2.0f is 1318.52 Hz, the E above C6; plain E5 would lie below the C.
    add("game_win_star", Chime({C6, E5 * 2.0f}, 0.8f, RATE, 0.7f));
    add("game_win_window", Arpeggio({C4, E4, G4, C5, E5, G5}, 0.1f, 0.9f, RATE, 0.7f));
    add("game_craft_show", Blip(600.0f, 750.0f, 0.15f, RATE, 0.5f));
    add("game_craft_create", Arpeggio({E5, G5}, 0.07f, 0.4f, RATE, 0.7f));
    add("game_craft_activated", Chime({A4, E5}, 0.6f, RATE, 0.7f));
    // The booster window: a rising fanfare as it opens, a soft fall as it closes.
    add("game_booster_show", Arpeggio({G4, C5, E5, G5}, 0.07f, 0.5f, RATE, 0.7f));
    add("game_booster_hide", Blip(800.0f, 500.0f, 0.16f, RATE, 0.5f));
    // The doubled D4 keeps the notes rising, 392, 587.32 and 783.99 Hz; plain D4 would dip below
    // the opening G4.
    add("game_inventory_new", Arpeggio({G4, D4 * 2.0f, G5}, 0.07f, 0.5f, RATE, 0.7f));
    add("game_inventory_increase", Blip(1000.0f, 1300.0f, 0.1f, RATE, 0.6f));
    add("game_acid", Hiss(0.6f, RATE, 0.7f, 21));
    add("game_hit_pick_stone", Sequence({Click(RATE, 1.0f), Thud(260.0f, 0.12f, RATE, 0.7f)}));
    add("game_tear_grass", Hiss(0.18f, RATE, 0.6f, 41));
    add("game_hit_pit", Sequence({Hiss(0.06f, RATE, 0.6f, 43), Thud(110.0f, 0.2f, RATE, 0.8f)}));
    add("game_hit_sand", Hiss(0.25f, RATE, 0.5f, 47));
    add("game_hit_swamp", Sequence({Thud(90.0f, 0.1f, RATE, 0.7f), Hiss(0.2f, RATE, 0.5f, 53)}));
    add("game_sand_finish", Arpeggio({G4, C5}, 0.08f, 0.4f, RATE, 0.6f));
    add("game_foottrap", Sequence({Click(RATE, 1.0f), Blip(400.0f, 200.0f, 0.1f, RATE, 0.6f)}));
    add("game_mirror_close", Chime({B4 * 2.0f, F4 * 2.0f}, 0.5f, RATE, 0.6f));
    add("game_companion_guard", Thud(140.0f, 0.25f, RATE, 0.8f));
    add("game_companion_tower", Sequence({Thud(160.0f, 0.15f, RATE, 0.7f), Blip(700.0f, 900.0f, 0.1f, RATE, 0.5f)}));
    add("game_2_shoot", Sequence({Hiss(0.08f, RATE, 0.8f, 5), Thud(120.0f, 0.2f, RATE, 0.8f)}));
    add("game_2_common_search_place", Chime({D4 * 2.0f}, 0.5f, RATE, 0.6f));
    // All three notes are raised by an octave, to 587.32, 698.46 and 880 Hz, which keeps the chord
    // of D, F and A but sets it apart from building_complete_stone, built on the same notes
    // undoubled.
    add("game_2_common_search_end", Arpeggio({D4 * 2.0f, F4 * 2.0f, A4 * 2.0f}, 0.08f, 0.5f, RATE, 0.6f));
    add("level_34_mummy", Blip(110.0f, 80.0f, 0.9f, RATE, 0.7f));
    add("level_35_funicular", Rumble(1.2f, RATE, 0.7f, 31));
    add("level_35_funicular_repair", Sequence({Thud(200.0f, 0.1f, RATE, 0.7f), Click(RATE, 0.8f), Thud(200.0f, 0.1f, RATE, 0.7f)}));
    // Buildings: a product is ready (one note per resource), a level is built (a chord of its own).
    add("building_produce_food",
        Sequence({Blip(700.0f, 900.0f, 0.08f, RATE, 0.5f), Chime({E5}, 0.3f, RATE, 0.5f)}));
    add("building_produce_wood", Sequence({Thud(160.0f, 0.12f, RATE, 0.6f), Chime({C5}, 0.3f, RATE, 0.5f)}));
    add("building_produce_stone", Sequence({Thud(110.0f, 0.14f, RATE, 0.7f), Chime({G4}, 0.3f, RATE, 0.5f)}));
    add("building_produce_iron", Sequence({Click(RATE, 0.7f), Chime({A4, E5}, 0.3f, RATE, 0.5f)}));
    add("building_produce_gold", Chime({G5, C6}, 0.4f, RATE, 0.6f));
    add("building_complete_food", Arpeggio({E4, G4, C5}, 0.07f, 0.4f, RATE, 0.6f));
    add("building_complete_wood", Arpeggio({C4, E4, G4}, 0.07f, 0.4f, RATE, 0.6f));
    add("building_complete_stone", Arpeggio({D4, F4, A4}, 0.07f, 0.4f, RATE, 0.6f));
    add("building_complete_iron", Arpeggio({F4, A4, C5}, 0.07f, 0.4f, RATE, 0.6f));
    // The D is doubled so that it tops the chord: 587.32 Hz lies above B4 at 493.88, while plain
    // D4 would be the lowest note.
    add("building_complete_gold", Arpeggio({G4, B4, D4 * 2.0f}, 0.07f, 0.4f, RATE, 0.6f));
    add("building_complete_main", Arpeggio({C4, G4, C5, E5}, 0.09f, 0.6f, RATE, 0.7f));
    add("building_complete_companion",
        Sequence({Thud(150.0f, 0.12f, RATE, 0.7f), Arpeggio({G4, D4 * 2.0f}, 0.08f, 0.4f, RATE, 0.6f)}));
    add("building_complete_master",
        Sequence({Click(RATE, 0.7f), Arpeggio({A4, C5, E5}, 0.08f, 0.4f, RATE, 0.6f)}));
    add("map_play", Chime({C5, G5}, 0.6f, RATE, 0.7f));
    add("title_thunder", Rumble(2.0f, RATE, 0.9f, 3));
    // Orders and the persons' work.
    add("game_queue_add", Sequence({Blip(600.0f, 800.0f, 0.06f, RATE, 0.6f), Blip(900.0f, 1100.0f, 0.08f, RATE, 0.6f)}));
    add("game_resource_pickup", Sequence({Thud(220.0f, 0.08f, RATE, 0.7f), Blip(700.0f, 1000.0f, 0.08f, RATE, 0.5f)}));
    // The dialog window opens: two soft rising notes.
    add("game_dialog_window", Arpeggio({E4, A4}, 0.09f, 0.4f, RATE, 0.6f));
    add("game_bat_transform", Sequence({Hiss(0.15f, RATE, 0.6f, 47), Blip(1400.0f, 600.0f, 0.2f, RATE, 0.5f)}));
    return items;
}

// The persons' voices: a few mumbled syllables, each a short glide of the voice's pitch.
Pcm Mumble(float pitch, std::initializer_list<float> glides, float syllable)
{
    Pcm out;
    out.channels = 1;
    out.rate = RATE;
    for (float glide : glides)
    {
        Append(out, Blip(pitch, pitch * glide, syllable, RATE, 0.6f));
        Append(out, Silence(syllable * 0.3f, RATE, 1));
    }
    return out;
}

std::vector<Item> Voices()
{
    std::vector<Item> items;
    // Works like the helper in Effects, but with the lower level of 0.7 and its own folder; the
    // name passed in becomes the file name.
    auto add = [&](const std::string& name, Pcm pcm) {
        Normalize(pcm, 0.7f);
        items.push_back({"sounds/voices/" + name + ".ogg", std::move(pcm), 0.3f});
    };
    // The workers in their usual look grumble low; in the other look they answer brightly.
    add("person_zombie_1", Mumble(140.0f, {0.8f, 1.1f}, 0.14f));
    add("person_zombie_2", Mumble(120.0f, {1.2f, 0.7f, 0.9f}, 0.12f));
    add("person_zombie_3", Mumble(150.0f, {0.7f}, 0.3f));
    add("person_zombie_4", Mumble(130.0f, {1.1f, 1.1f, 0.6f}, 0.1f));
    add("person_zombie_5", Mumble(110.0f, {0.9f, 1.3f}, 0.16f));
    add("person_prince_1", Mumble(330.0f, {1.3f, 1.1f}, 0.1f));
    add("person_prince_2", Mumble(300.0f, {0.9f, 1.4f}, 0.12f));
    // The hero speaks in a deep, even voice.
    add("person_zarvokh_1", Mumble(100.0f, {1.05f, 0.9f}, 0.18f));
    add("person_zarvokh_2", Mumble(95.0f, {1.2f, 0.8f}, 0.16f));
    add("person_zarvokh_3", Mumble(105.0f, {0.85f}, 0.35f));
    add("person_zarvokh_4", Mumble(90.0f, {1.1f, 1.0f, 0.8f}, 0.12f));
    add("person_zarvokh_5", Mumble(100.0f, {1.3f, 0.75f}, 0.15f));
    // The companion answers briskly; a guard barks.
    add("person_companion_1", Mumble(210.0f, {1.2f, 1.0f}, 0.1f));
    add("person_companion_2", Mumble(190.0f, {0.9f, 1.3f, 1.1f}, 0.09f));
    add("person_guard_1", Mumble(125.0f, {1.4f}, 0.22f));
    add("person_guard_2", Mumble(115.0f, {1.3f, 0.8f}, 0.14f));
    // The narrator of the comics: a calm voice telling a page in a few phrases.
    add("comics_start_1", Mumble(170.0f, {1.1f, 0.9f, 1.05f, 0.85f, 1.0f}, 0.22f));
    add("comics_start_2", Mumble(160.0f, {0.8f, 1.2f, 0.9f, 0.7f}, 0.24f));
    add("comics_start_3", Mumble(175.0f, {1.2f, 1.0f, 1.1f, 1.3f, 0.9f}, 0.2f));
    add("comics_start_gv_1", Mumble(165.0f, {1.0f, 0.85f, 1.15f}, 0.26f));
    add("comics_start_gv_2", Mumble(168.0f, {0.9f, 1.1f, 0.8f, 1.0f}, 0.23f));
    return items;
}

// The generator has the same name as this function, so its calls need the MediaGen:: prefix.
// Without it, lookup would stop at this function, which takes no arguments, and the code would not
// compile.
std::vector<Item> Ambience()
{
    std::vector<Item> items;
    // Longer than one streaming round (ten buffers of 128,000 bytes: about 7.3 s of stereo 44.1 kHz).
    items.push_back({"ambience/ambience_title.ogg", MediaGen::Ambience(9.0f, RATE, 0.35f, 0.03f, 101), 0.2f});
    // Also longer than a round: 10 s of 16-bit stereo is 1,764,000 bytes against 1,280,000. The
    // water loop below, at 4 s, has 705,600. Keep each length on its side of that limit when
    // changing it.
    items.push_back({"ambience/ambience_forest.ogg", MediaGen::Ambience(10.0f, RATE, 0.3f, 0.06f, 202), 0.2f});
    // Shorter than one round.
    items.push_back({"ambience/ambience_water.ogg", MediaGen::Ambience(4.0f, RATE, 0.3f, 0.2f, 303), 0.2f});
    return items;
}

// Each call gives four notes and four flags, so a change to a progression has to keep both lists
// in step. A4 * 0.5f puts the A below the other roots instead of above them.
std::vector<Item> Music()
{
    std::vector<Item> items;
    items.push_back({"music/title.ogg", Chords({C4, A4 * 0.5f, F4, G4}, {false, true, false, false}, 2.0f, RATE, 0.8f), 0.3f});
    items.push_back({"music/music_1.ogg", Chords({G4, E4, C4, D4}, {false, true, false, false}, 1.5f, RATE, 0.8f), 0.3f});
    items.push_back({"music/music_2.ogg", Chords({A4 * 0.5f, F4, C4, G4}, {true, false, false, false}, 1.5f, RATE, 0.8f), 0.3f});
    items.push_back({"music/music_3.ogg", Chords({F4, G4, E4, A4 * 0.5f}, {false, false, true, true}, 1.5f, RATE, 0.8f), 0.3f});
    return items;
}

// The extras' soundtrack, played there and copied from there into the documents folder.
std::vector<Item> Soundtrack()
{
    // Part of each item's path, so these files also land below the data folder, but outside the
    // music folder used above.
    const std::string folder = "images/gv/tracks/result/";
    std::vector<Item> items;
    items.push_back({folder + "stonewake_track_1.ogg", Chords({C4, G4, A4 * 0.5f, F4}, {false, false, true, false}, 1.8f, RATE, 0.8f), 0.3f});
    items.push_back({folder + "stonewake_track_2.ogg", Chords({D4, B4 * 0.5f, G4, A4}, {true, true, false, false}, 1.6f, RATE, 0.8f), 0.3f});
    items.push_back({folder + "stonewake_track_3.ogg", Chords({A4 * 0.5f, E4, F4, C4}, {true, true, false, false}, 2.2f, RATE, 0.8f), 0.3f});
    return items;
}
} // namespace

// Returns 2 without a data folder, 1 when at least one file failed and 0 otherwise. Further
// arguments are ignored.
int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: soundgen <data folder>\n");
        return 2;
    }
    const std::string root = argv[1];
    int failures = 0;
    // The list holds function pointers, so a new group needs the same signature: no parameters and
    // a vector of Item as result. Each group is synthesised when its turn comes and released after
    // its loop, so the samples of just one group are in memory at a time.
    for (auto* group : {&Effects, &Voices, &Ambience, &Music, &Soundtrack})
    {
        for (const Item& item : (*group)())
        {
            std::vector<unsigned char> bytes = EncodeVorbis(item.pcm, item.quality);
            // Empty output counts as a failed encoding. It is tested first, so no empty file is
            // written in that case. A failure is reported and counted, and the remaining sounds
            // are still made.
            if (bytes.empty() || !WriteFile(root + "/" + item.path, bytes))
            {
                std::fprintf(stderr, "ERROR: cannot write %s\n", item.path.c_str());
                ++failures;
            }
        }
    }
    return failures ? 1 : 0;
}
