/*
 * Turns a level's plan into two entries of the strings document: a strategy text and a hint, each
 * in English and German. WriteGuideTexts starts with the goals, has DescribeStep write a sentence
 * for each plan step in order, then adds remarks on special objects, persons and bonus finds.
 * Costs and yields come from the planner's records and names from CCaptions, so the text follows
 * the game's data. Both languages grow side by side in one SSentences, and the finished texts are
 * appended to the strings node last.
 */
#include "GuideTexts.h"

#include "Planner.h"

#include <algorithm>

#include <stdexcept>
#include <vector>

namespace
{
// Holds pointers only, so it must be filled from string literals or other text that outlives it.
// The tables below are built once and copied from freely.
struct SPhrase
{
    const char* en;
    const char* de;
};

// The inventory words carry their article because List prints them without a number; the plain
// resources have none because an amount stands before them.
const std::map<std::string, SPhrase> RESOURCE_WORDS = {
    {"food", {"food", "Nahrung"}},      {"wood", {"wood", "Holz"}},   {"stone", {"stone", "Stein"}},
    {"iron", {"iron", "Eisen"}},        {"gold", {"gold", "Gold"}},   {"inventory:rope_coil", {"the rope", "das Seil"}},
    {"inventory:vine_seed", {"the seed", "den Samen"}}, {"inventory:old_key", {"the key", "den Schlüssel"}},
};

// What each mechanic's hint says, the first time a level shows it.
const std::map<std::string, SPhrase> HINTS = {
    {"stone", {"Stone lies in heaps: a worker fetches 8 at a time.", "Stein liegt in Haufen: Ein Arbeiter holt 8 auf einmal."}},
    {"iron", {"Iron ore gives 5 iron a load; it is rare, so fetch it all.", "Eisenerz gibt 5 Eisen pro Last; es ist selten, also hol alles."}},
    {"gold", {"Gold nuggets give 5 gold a load.", "Goldklumpen geben 5 Gold pro Last."}},
    {"box", {"Crates give more than a pile and are opened quickly.", "Kisten geben mehr als ein Haufen und sind schnell geöffnet."}},
    {"cobble", {"Cobbles cost 5 food to clear and give 4 stone back.", "Geröll kostet 5 Nahrung und gibt 4 Stein zurück."}},
    {"snag", {"A snag costs 5 food and gives 5 wood.", "Ein Baumstumpf kostet 5 Nahrung und gibt 5 Holz."}},
    {"dead_tree", {"A dead tree costs 5 food and gives 10 wood.", "Ein toter Baum kostet 5 Nahrung und gibt 10 Holz."}},
    {"boulder", {"A boulder costs 10 food and gives 5 stone.", "Ein Felsbrocken kostet 10 Nahrung und gibt 5 Stein."}},
    {"bridge", {"A broken bridge needs wood before anyone can cross the water.",
                "Eine kaputte Brücke braucht Holz, bevor jemand über das Wasser kommt."}},
    {"grass", {"Tall grass is torn out for nothing: clear it first.", "Hohes Gras wird kostenlos ausgerissen: Räum es zuerst weg."}},
    {"prickle", {"A prickly bush costs 5 food to tear out.", "Ein Dornbusch kostet 5 Nahrung."}},
    {"acid", {"Acid is washed away for 5 food.", "Säure wird für 5 Nahrung weggespült."}},
    {"acid_gv", {"This acid is covered with 5 wood.", "Diese Säure wird mit 5 Holz abgedeckt."}},
    {"ladder", {"On a ladder everyone climbs slowly: keep the long walks for the flat roads.",
                "Auf einer Leiter klettern alle langsam: Lass die langen Wege über die flachen Straßen gehen."}},
    {"pit", {"A pit is filled with 10 wood.", "Eine Grube wird mit 10 Holz gefüllt."}},
    {"sand", {"Quicksand is covered with 10 wood.", "Treibsand wird mit 10 Holz abgedeckt."}},
    {"food_factory", {"A food factory makes food again and again: a worker fetches each basket it fills.",
                      "Eine Nahrungsfabrik macht immer wieder Nahrung: Ein Arbeiter holt jeden Korb ab."}},
    {"jump", {"On a fast road the workers run: piles behind it come home sooner.",
              "Auf einer schnellen Straße rennen die Arbeiter: Vorräte dahinter sind eher zu Hause."}},
    {"rock", {"A rock costs 10 food and gives 6 stone.", "Ein Fels kostet 10 Nahrung und gibt 6 Stein."}},
    {"breakdown", {"Rubble costs food and wood and gives 5 stone.", "Trümmer kosten Nahrung und Holz und geben 5 Stein."}},
    {"townsfolk", {"The townsfolk only walk about: they never bar a road.", "Die Leute aus dem Dorf gehen nur umher: Sie sperren nie einen Weg."}},
    {"boulder_gold", {"A gold boulder costs 10 food and gives 10 gold.", "Ein Goldbrocken kostet 10 Nahrung und gibt 10 Gold."}},
    {"house", {"Build the workers' house first: one more worker makes every order quicker.",
               "Bau zuerst das Arbeiterhaus: Ein Arbeiter mehr macht jeden Auftrag schneller."}},
    {"wood_factory", {"A sawmill costs food and gives wood again and again.", "Ein Sägewerk kostet Nahrung und gibt immer wieder Holz."}},
    {"garlic", {"Garlic is pulled up for nothing.", "Knoblauch wird kostenlos herausgezogen."}},
    {"mirror", {"A dazzling mirror is covered with 5 wood.", "Ein blendender Spiegel wird mit 5 Holz verhängt."}},
    {"swamp", {"A swamp needs 15 wood of boards.", "Ein Sumpf braucht 15 Holz an Brettern."}},
    {"market", {"The market hands out the goods it sells one after the other: fetch each one.",
                "Der Markt gibt seine Waren eine nach der anderen aus: Hol jede ab."}},
    {"stone_factory", {"A quarry gives stone again and again once it is built.", "Ein Steinbruch gibt immer wieder Stein, sobald er steht."}},
    {"guard", {"The guard cancels every order on the road he looks at: wait until he turns away.",
               "Der Wächter bricht jeden Auftrag auf dem Weg ab, auf den er blickt: Warte, bis er sich abwendet."}},
    {"master", {"The workshop brings the master, the only one who can open foot traps.",
                "Die Werkstatt bringt den Meister, den Einzigen, der Fußfallen öffnen kann."}},
    {"foottrap", {"Only the master opens a foot trap: build his workshop first.", "Nur der Meister öffnet eine Fußfalle: Bau zuerst seine Werkstatt."}},
    {"iron_factory", {"A forge gives iron again and again once it is built.", "Eine Schmiede gibt immer wieder Eisen, sobald sie steht."}},
    {"gold_factory", {"A gold mine gives gold again and again once it is built.", "Eine Goldmine gibt immer wieder Gold, sobald sie steht."}},
    {"warrior", {"The barracks bring the companion, who takes enemy towers.", "Die Kaserne bringt den Gefährten, der feindliche Türme einnimmt."}},
    {"tower", {"Send the companion to the enemy tower early, before its guard takes your buildings apart.",
               "Schick den Gefährten früh zum feindlichen Turm, bevor seine Wache deine Gebäude abbaut."}},
    {"funicular", {"The funicular needs the rope from its crate and 10 iron; the master mends it.",
                   "Die Seilbahn braucht das Seil aus ihrer Kiste und 10 Eisen; der Meister repariert sie."}},
    {"mummy", {"Mummies walk their rounds without rest; they do not bar a road.", "Mumien ziehen ohne Pause ihre Runden; sie sperren keinen Weg."}},
    {"finds", {"Click the sticker and the collection piece to keep them.", "Klicke den Aufkleber und das Sammelstück an, um sie zu behalten."}},
    {"plant_bridge", {"The hero opens the seed pod; its seed makes the plant bridge grow.",
                      "Der Held öffnet die Samenkapsel; ihr Samen lässt die Pflanzenbrücke wachsen."}},
    {"ifrit", {"Click the ifrit: it bursts and its curse leaves the road.", "Klicke den Ifrit an: Er zerplatzt, und sein Fluch verlässt den Weg."}},
    {"search_place", {"The hero searches the search place; nobody else can.", "Der Held durchsucht die Suchstelle; niemand sonst kann das."}},
};

// The two general tips stand in when HINTS has nothing for the level: this one for odd level
// numbers, TIP_NEAR for even ones.
const SPhrase TIP_BUSY = {"For three stars keep every worker busy: order the next thing before the last one is done.",
                          "Für drei Sterne halte jeden Arbeiter beschäftigt: Gib den nächsten Auftrag, bevor der letzte fertig ist."};
const SPhrase TIP_NEAR = {"Fetch what lies near the house while the far roads are being opened.",
                          "Hol, was nahe am Haus liegt, während die fernen Wege frei gemacht werden."};

// An id without an entry is returned unchanged, so a new resource shows up by its raw id in both
// languages until it is added to RESOURCE_WORDS.
std::string Word(const std::string& id, bool german)
{
    const auto found = RESOURCE_WORDS.find(id);
    if (found == RESOURCE_WORDS.end())
        return id;
    return german ? found->second.de : found->second.en;
}

// "20 wood and 10 stone" / "20 Holz und 10 Stein".
std::string List(const Items& items, bool german)
{
    // The parts are gathered first because the joining word depends on which part is last. Plain
    // resources go in the order of RESOURCES, not the order of the map, so every sentence names
    // them in the same sequence.
    std::vector<std::string> parts;
    for (const char* resource : RESOURCES)
    {
        const auto found = items.find(resource);
        if (found != items.end() && found->second > 0)
            parts.push_back(std::to_string(found->second) + " " + Word(resource, german));
    }
    // Inventory items follow the resources and are named once whatever their count. An id that is
    // neither in RESOURCES nor prefixed with "inventory:" is left out of the text.
    for (const auto& [id, count] : items)
        if (id.rfind("inventory:", 0) == 0 && count > 0)
            parts.push_back(Word(id, german));
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i)
    {
        // Only the last part is joined with "and": of three parts, the second gets ", " and the
        // third " and ". One part stands alone, and no parts give an empty string, which
        // DescribeStep uses to tell that a step yields nothing.
        if (i > 0)
            text += i + 1 == parts.size() ? (german ? " und " : " and ") : ", ";
        text += parts[i];
    }
    return text;
}

// Marker 0 gives "(A) " and 25 gives "(Z) ". The trailing space lets the result be put straight
// before a caption. The marker must lie in 0 to 25, so callers sort out negative ones first.
std::string Letter(int marker)
{
    return "(" + std::string(1, static_cast<char>('A' + marker)) + ") ";
}

// The two texts are only ever extended together, so a given line of the English text and the same
// line of the German one say the same thing.
struct SSentences
{
    std::string en, de;
    void Add(const std::string& english, const std::string& german)
    {
        // The line break goes before a sentence rather than after it, so the finished text neither
        // begins nor ends with an empty line.
        en += (en.empty() ? "" : "\n") + english;
        de += (de.empty() ? "" : "\n") + german;
    }
};

// Picks one sentence pattern for a plan step; the branches go from the special to the general and
// each returns. The funicular must be tested before the other buildings, since its type also
// begins with "building_", and the performers are tested only for objects that are not buildings.
// What remains is worker's work.
void DescribeStep(SSentences& text, const SLevel& level, const CPlanner& planner, const CCaptions& captions,
                  const SStep& step, bool first)
{
    // The index is used unchecked: every step of the plan must name an existing object of this
    // level.
    const SLevelObject& object = level.objects[static_cast<size_t>(step.object)];
    const bool building = object.type.rfind("building_", 0) == 0;
    // Record index n holds what it takes to go from level n to n + 1, so a step that builds level
    // 1 reads record 0 and a step to level 2 reads record 1. Other objects have their one order in
    // record 0.
    const SObjectRecord& record = planner.Record(step.object, building ? step.level - 1 : 0);
    // The letter stands only at the first mention of an object. A building raised later is
    // described again without it, and a negative marker means that the object has no letter.
    const std::string mark = first && object.marker >= 0 ? Letter(object.marker) : "";
    // Captions of buildings are keyed by the level the step reaches, so raising to level 2 looks
    // up the type followed by "_2". Other objects share their key with the configuration.
    const std::string key = building ? object.type + "_" + std::to_string(step.level) : CPlanner::ConfigKey(object, 0);
    const std::string en = captions.Get(key, "en"), de = captions.Get(key, "de");
    const std::string costEn = List(record.needs, false), costDe = List(record.needs, true);
    const std::string givesEn = List(record.gives, false), givesDe = List(record.gives, true);
    if (object.type == "building_funicular")
    {
        text.Add(mark + en + ": the master mends it with " + costEn + "; then it carries your people over the gorge.",
                 mark + de + ": Der Meister repariert sie mit " + costDe + "; dann bringt sie deine Leute über die Schlucht.");
        return;
    }
    if (building)
    {
        // What the finished step brings is worked out apart from its cost, so the build and raise
        // sentences below can both end with it. It stays empty when there is nothing to tell.
        std::string thenEn, thenDe;
        if (object.type == "building_master")
            thenEn = " Then the master comes.", thenDe = " Dann kommt der Meister.";
        else if (object.type == "building_warrior")
            thenEn = " Then the companion comes.", thenDe = " Dann kommt der Gefährte.";
        else if (object.type == "building_main")
            thenEn = " One more worker then helps.", thenDe = " Dann hilft ein Arbeiter mehr.";
        else if (object.type == "building_market")
            thenEn = " Then it hands out goods to fetch.", thenDe = " Dann gibt es dort Waren zum Abholen.";
        else if (step.level == object.targetLevel)
        {
            // One index past the last building step lies the record of the finished building's
            // product. With a target level of 2, the steps read records 0 and 1 for their costs,
            // and the second step also reads record 2 for its yield. Testing for the target level
            // keeps the sentence from appearing while the building is still being raised. The 20
            // seconds are fixed wording, not taken from the record.
            const SObjectRecord& product = planner.Record(step.object, step.level);
            if (!product.gives.empty())
                thenEn = " Then a worker fetches " + List(product.gives, false) + " from it every 20 seconds.",
                thenDe = " Dann holt ein Arbeiter dort alle 20 Sekunden " + List(product.gives, true) + ".";
        }
        if (step.level == 1)
            text.Add(mark + en + ": build it for " + costEn + "." + thenEn, mark + de + ": Bau für " + costDe + "." + thenDe);
        else
            text.Add(mark + en + ": raise it for " + costEn + "." + thenEn, mark + de + ": Ausbau für " + costDe + "." + thenDe);
        return;
    }
    if (object.performer == "master")
    {
        text.Add(mark + en + ": the master opens the way for " + costEn + ".",
                 mark + de + ": Der Meister macht den Weg für " + costDe + " frei.");
        return;
    }
    if (object.performer == "hero")
    {
        text.Add(mark + en + ": the hero lets it grow from " + costEn + ".",
                 mark + de + ": Der Held lässt sie aus " + costDe + " wachsen.");
        return;
    }
    // Testing the English list is enough: List drops the same entries in both languages, so both
    // are empty together.
    if (givesEn.empty())
        text.Add(mark + en + ": for " + costEn + " a worker clears the way.",
                 mark + de + ": Für " + costDe + " macht ein Arbeiter den Weg frei.");
    else
        text.Add(mark + en + ": for " + costEn + " a worker clears the way and brings back " + givesEn + ".",
                 mark + de + ": Für " + costDe + " macht ein Arbeiter den Weg frei und bringt " + givesDe + " mit.");
}
} // namespace

// Loads every text into memory once, by key and language. An attribute that is missing is stored
// as an empty string, which Get treats like a missing text. When a key occurs twice, the later
// entry replaces both languages of the earlier one.
CCaptions::CCaptions(const std::string& stringsXml)
{
    pugi::xml_document document;
    if (!document.load_file(stringsXml.c_str()))
        throw std::runtime_error(stringsXml + ": cannot be read");
    for (const pugi::xml_node& text : document.child("strings_file").child("strings").children("s"))
        for (const char* language : {"en", "de"})
            m_Texts[text.attribute("key").as_string()][language] = text.attribute(language).as_string();
}

// A text that begins with '#' is a reference: the rest of it is the key to look up next, in the
// same language. If no text is found at the end, the caller gets back the key it asked for, not
// the one where the search stopped, so a gap shows up readably in the guide.
std::string CCaptions::Get(const std::string& key, const std::string& language) const
{
    std::string at = key;
    // The limit ends references that run in a circle. Eight lookups allow seven references in a
    // row followed by the real text.
    for (int hops = 0; hops < 8; ++hops)
    {
        const auto found = m_Texts.find(at);
        if (found == m_Texts.end())
            return key;
        const auto text = found->second.find(language);
        // The test for an empty text must come before the look at its first character below.
        if (text == found->second.end() || text->second.empty())
            return key;
        if (text->second[0] != '#')
            return text->second;
        at = text->second.substr(1);
    }
    return key;
}

// Appends exactly two entries to the strings node and does not look for existing ones with the
// same keys, so it should run once per level on a given document. `fresh` is matched against the
// keys of HINTS.
void WriteGuideTexts(pugi::xml_node& strings, const SLevel& level, const std::map<std::string, SObjectRecord>& records,
                     const CCaptions& captions, const std::string& fresh)
{
    const CPlanner planner(level, records);
    SSentences text;
    // The tasks are copied into the map form that List takes, so goals are worded and ordered just
    // like costs.
    Items goals;
    for (const auto& [task, amount] : level.tasks)
        goals[task] = amount;
    text.Add("The goals: " + List(goals, false) + ". Send the workers to the piles they can reach first.",
             "Die Ziele: " + List(goals, true) + ". Schick die Arbeiter zuerst zu den Vorräten, die sie erreichen.");
    // Remembers the objects already spoken of. The search has to come before the push, or no step
    // would count as the first and no letter would be printed.
    std::vector<int> described;
    for (const SStep& step : level.plan)
    {
        const bool first = std::find(described.begin(), described.end(), step.object) == described.end();
        described.push_back(step.object);
        DescribeStep(text, level, planner, captions, step, first);
    }
    // These remarks follow the whole plan, so the steps above stay in the order they are to be
    // given. The test is on the kind of object and the loop does not remember what it has said:
    // two ifrits in a level give the sentence twice.
    for (const SLevelObject& object : level.objects)
    {
        if (object.kindName == "ifrit")
            text.Add("The ifrit's curse bars a road: click the ifrit.", "Der Fluch des Ifrits sperrt einen Weg: Klicke den Ifrit an.");
        else if (object.kindName == "struchok")
            text.Add("The hero opens the seed pod: its seed grows the plant bridge.",
                     "Der Held öffnet die Samenkapsel: Aus ihrem Samen wächst die Pflanzenbrücke.");
        else if (object.kindName == "search_place")
            text.Add("The hero searches the search place.", "Der Held durchsucht die Suchstelle.");
        else if (object.kindName == "tower")
            text.Add("The enemy guard tower raids your buildings: send the companion to take it.",
                     "Der feindliche Wachturm überfällt deine Gebäude: Schick den Gefährten, um ihn einzunehmen.");
    }
    if (level.spec)
    {
        // One sentence for each entry, whatever its count: an entry of three guards is still told
        // once. Persons with no branch here add nothing.
        for (const auto& [person, count] : level.spec->persons)
        {
            if (person == "guard")
                text.Add("A guard walks his round: orders on the road he looks at are cancelled; give them again once he has turned.",
                         "Ein Wächter macht seine Runde: Aufträge auf dem Weg, auf den er blickt, werden abgebrochen; gib sie erneut, "
                         "wenn er sich umgedreht hat.");
            else if (person == "townsfolk")
                text.Add("Townsfolk walk about and do no harm.", "Leute aus dem Dorf gehen umher und stören nicht.");
            else if (person == "mummy")
                text.Add("Mummies walk their rounds.", "Mumien ziehen ihre Runden.");
        }
        if (level.spec->bonus)
            text.Add("A sticker and a collection piece wait beside the roads: click them.",
                     "Ein Aufkleber und ein Sammelstück warten am Wegesrand: Klicke sie an.");
    }
    const std::string prefix =
        std::string(level.spec->bonus ? "sg_gv_" : "sg_") + std::to_string(level.spec->number);
    // The keys follow the level: main level 7 gets "sg_7_strategy" and "sg_7_hints", bonus level 3
    // gets "sg_gv_3_strategy" and "sg_gv_3_hints". pugixml copies attribute values, so handing it
    // pointers into temporary strings is fine.
    pugi::xml_node strategy = strings.append_child("s");
    strategy.append_attribute("key") = (prefix + "_strategy").c_str();
    strategy.append_attribute("en") = text.en.c_str();
    strategy.append_attribute("de") = text.de.c_str();
    const auto hint = HINTS.find(fresh);
    // A hint for the level's new mechanic comes first. Without one the tips alternate by number:
    // level 7 gets TIP_BUSY and level 8 gets TIP_NEAR, so neighbouring levels do not repeat the
    // same advice.
    const SPhrase tip = hint != HINTS.end() ? hint->second : level.spec->number % 2 ? TIP_BUSY : TIP_NEAR;
    pugi::xml_node hints = strings.append_child("s");
    hints.append_attribute("key") = (prefix + "_hints").c_str();
    hints.append_attribute("en") = tip.en;
    hints.append_attribute("de") = tip.de;
}
