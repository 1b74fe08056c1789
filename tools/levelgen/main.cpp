// The level generator of the demo world.
//
//   levelgen levels <levels.xml> <templates folder> <source Resources> <data folder> <work folder>
//     makes every level of the table that is not hand-made: its folder under the data folder
//     ("xml/levels/<N>", "xml/levels_gv/<N>": path.xml, scene.xml and sounds.xml when the level
//     has a sound of its own) and, in the work folder, "pictures.xml" (the backgrounds, sketches
//     and collectibles pictures for the picture tool), "plans.xml" (every level's balance record
//     without its time, and the paid orders that win it) and "texts.xml" (the strategy guide's
//     texts of the made levels).
//   levelgen texts <strings.xml> <texts.xml> <output strings.xml>
//     writes the texts file with the made levels' texts added in a block of their own.
//   levelgen guide <plans.xml> <data folder>
//     draws the strategy guide's picture and the level editor's preview of every level listed,
//     from the level's background and path file in the data folder.
//
// A level that cannot be made winnable stops the generator with an "ERROR: " line naming the
// level and what cannot be done, and exit code 1.
#include "Generator.h"
#include "GuidePictures.h"
#include "GuideTexts.h"
#include "Descriptions.h"
#include "Inputs.h"
#include "LevelFiles.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// The bool entries of the configuration file.
std::set<std::string> ConfigBools(const std::string& file)
{
    pugi::xml_document document;
    if (!document.load_file(file.c_str()))
        throw std::runtime_error(file + ": cannot be read");
    std::set<std::string> names;
    for (const pugi::xml_node& element : document.child("elements").children("element"))
        if (std::string(element.attribute("type").as_string()) == "bool")
            names.insert(element.attribute("id").as_string());
    return names;
}

pugi::xml_node PlanOf(pugi::xml_node& plans, const SLevelSpec& spec)
{
    pugi::xml_node node = plans.append_child("level");
    node.append_attribute("n") = spec.number;
    node.append_attribute("chapter") = spec.bonus ? "bonus" : "main";
    node.append_attribute("made") = spec.handMade ? "hand" : "generated";
    node.append_attribute("clock") = spec.clock;
    return node;
}

void AddStep(pugi::xml_node& level, int object, int buildingLevel)
{
    pugi::xml_node step = level.append_child("step");
    step.append_attribute("object") = object;
    step.append_attribute("level") = buildingLevel;
}

int MakeLevels(const std::vector<std::string>& args)
{
    const std::string tableFile = args[0];
    const fs::path templates = args[1], source = args[2], data = args[3], work = args[4];
    const std::vector<SLevelSpec> table = ReadTable(tableFile);
    SGeneratorInputs inputs;
    for (const fs::directory_entry& entry : fs::directory_iterator(templates))
    {
        if (entry.path().extension() != ".xml")
            continue;
        STemplate shape = ReadTemplate(entry.path().string());
        inputs.templates[shape.name] = shape;
    }
    inputs.records = ReadRecords((source / "xml/config/objects.xml").string());
    inputs.houses = ReadHouses((source / "xml/config/ballance.xml").string());
    inputs.bonusHouses = ReadHouses((source / "xml/config/ballance_gv.xml").string());
    inputs.configBools = ConfigBools((source / "xml/config.xml").string());

    // Every level that cannot be made is reported before the run fails.
    std::map<std::pair<bool, int>, SLevel> made;
    int failures = 0;
    for (const SLevelSpec& spec : table)
    {
        if (spec.handMade)
            continue;
        try
        {
            made[{spec.bonus, spec.number}] = GenerateLevel(spec, inputs);
        }
        catch (const std::exception& error)
        {
            std::fprintf(stderr, "ERROR: levelgen: %s\n", error.what());
            ++failures;
        }
    }
    if (failures)
        return 1;
    const std::map<std::pair<bool, int>, std::string> brings = CheckSchedule(table, made);
    const CCaptions captions((source / "xml/strings.xml").string());

    fs::create_directories(work);
    pugi::xml_document pictureDocument, planDocument, textDocument;
    pugi::xml_node pictures = pictureDocument.append_child("pictures");
    pugi::xml_node plans = planDocument.append_child("levels");
    pugi::xml_node texts = textDocument.append_child("strings");
    for (const SLevelSpec& spec : table)
    {
        pugi::xml_node plan = PlanOf(plans, spec);
        DescribeCollectible(pictures, spec.number, spec.bonus);
        if (spec.handMade)
        {
            for (const std::string& word : spec.plan)
            {
                const size_t colon = word.find(':');
                AddStep(plan, std::stoi(word.substr(0, colon)), colon == std::string::npos ? 0 : std::stoi(word.substr(colon + 1)));
            }
            continue;
        }
        const SLevel& level = made.at({spec.bonus, spec.number});
        const fs::path folder = data / LevelFolder(spec.number, spec.bonus);
        if (!WriteLevelFiles(level, folder.string()))
            throw std::runtime_error(LevelName(spec) + ": cannot write " + folder.string());
        DescribeBackground(pictures, level);
        DescribeSketch(pictures, spec.number, spec.bonus, fs::absolute(folder / "path.xml").string());
        const auto fresh = brings.find({spec.bonus, spec.number});
        plan.append_attribute("brings") = fresh == brings.end() ? "" : fresh->second.c_str();
        plan.append_attribute("skin") = spec.skin.c_str();
        plan.append_attribute("ambience") = level.ambience.c_str();
        plan.append_attribute("ambience_2") = level.ambience2.c_str();
        std::string start;
        for (int i = 0; i < 5; ++i)
            start += (i ? "," : "") + std::to_string(level.startResources[i]);
        plan.append_attribute("start_resources") = start.c_str();
        for (const SStep& step : level.plan)
            AddStep(plan, step.object, level.objects[static_cast<size_t>(step.object)].type.rfind("building_", 0) == 0 ? step.level : 0);
        WriteGuideTexts(texts, level, inputs.records, captions, fresh == brings.end() ? "" : fresh->second);
    }
    const fs::path picturesFile = work / "pictures.xml", plansFile = work / "plans.xml", textsFile = work / "texts.xml";
    if (!SaveIfChanged(pictureDocument, picturesFile.string()) || !SaveIfChanged(planDocument, plansFile.string()) ||
        !SaveIfChanged(textDocument, textsFile.string()))
        throw std::runtime_error("cannot write into " + work.string());
    std::printf("levelgen: %zu levels made, %zu listed\n", made.size(), table.size());
    return 0;
}

int MergeTexts(const std::vector<std::string>& args)
{
    pugi::xml_document strings, texts;
    if (!strings.load_file(args[0].c_str()))
        throw std::runtime_error(args[0] + ": cannot be read");
    if (!texts.load_file(args[1].c_str()))
        throw std::runtime_error(args[1] + ": cannot be read");
    pugi::xml_node list = strings.child("strings_file").child("strings");
    if (!list)
        throw std::runtime_error(args[0] + ": no <strings_file><strings>");
    std::set<std::string> keys;
    for (const pugi::xml_node& text : list.children("s"))
        keys.insert(text.attribute("key").as_string());
    list.append_child(pugi::node_comment).set_value(" The strategy guide's texts of the levels made by tools/levelgen. ");
    for (const pugi::xml_node& text : texts.child("strings").children("s"))
    {
        const std::string key = text.attribute("key").as_string();
        if (keys.count(key))
            throw std::runtime_error(args[0] + " already has the text \"" + key + "\" of a made level");
        list.append_copy(text);
    }
    fs::create_directories(fs::path(args[2]).parent_path());
    const std::string temporary = args[2] + ".new";
    if (!strings.save_file(temporary.c_str(), "  ", pugi::format_default, pugi::encoding_utf8))
        throw std::runtime_error("cannot write " + temporary);
    fs::rename(temporary, args[2]);
    return 0;
}

int DrawGuide(const std::vector<std::string>& args)
{
    pugi::xml_document plans;
    if (!plans.load_file(args[0].c_str()))
        throw std::runtime_error(args[0] + ": cannot be read");
    int drawn = 0;
    for (const pugi::xml_node& level : plans.child("levels").children("level"))
    {
        const int number = level.attribute("n").as_int();
        const bool bonus = std::string(level.attribute("chapter").as_string()) == "bonus";
        std::vector<SStep> plan;
        for (const pugi::xml_node& step : level.children("step"))
            plan.push_back(SStep{step.attribute("object").as_int(), step.attribute("level").as_int()});
        DrawGuidePictures(args[1], number, bonus, plan);
        ++drawn;
    }
    std::printf("levelgen: the guide pictures and editor previews of %d levels drawn\n", drawn);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + std::min(argc, 2), argv + argc);
    const std::string command = argc > 1 ? argv[1] : "";
    try
    {
        if (command == "levels" && args.size() == 5)
            return MakeLevels(args);
        if (command == "texts" && args.size() == 3)
            return MergeTexts(args);
        if (command == "guide" && args.size() == 2)
            return DrawGuide(args);
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "ERROR: levelgen: %s\n", error.what());
        return 1;
    }
    std::fprintf(stderr, "usage: levelgen levels <levels.xml> <templates> <source Resources> <data> <work>\n"
                         "       levelgen texts <strings.xml> <texts.xml> <output>\n"
                         "       levelgen guide <plans.xml> <data>\n");
    return 2;
}
