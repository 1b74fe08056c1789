/*
 * Turns a made level into XML documents and puts them on disk. Each writer builds its document in
 * memory from the level and hands it to the shared save step, which compares it with the file on
 * disk and replaces that file only when the text differs. The order of points, objects and
 * neighbours is carried over from the level, because objects are referred to by their index. The
 * level's spec pointer must be set, as the path and scene writers read the number and chapter
 * through it. Failures come back as false.
 */
#include "LevelFiles.h"

#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace
{
// Nine significant digits are enough for any float to read back as the same value: 0.1f is written
// as 0.100000001, while 0.5f stays 0.5.
std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(value));
    return text;
}

void SetNumber(pugi::xml_node& node, const char* name, float value)
{
    node.append_attribute(name) = Number(value).c_str();
}

// Written as the level editor writes an object: type, place, anchor, then the class's own part.
void WriteObject(pugi::xml_node& objects, const SLevelObject& object)
{
    pugi::xml_node node = objects.append_child("object");
    node.append_attribute("type") = object.type.c_str();
    SetNumber(node, "x", object.x);
    SetNumber(node, "y", object.y);
    SetNumber(node, "ox", 0.0f);
    SetNumber(node, "oy", 0.0f);
    SetNumber(node, "angle", object.angle);
    // An object stands either on a point or on a segment, and just one of the two forms is
    // written. A point of 0 is valid, so the test is for negative numbers.
    if (object.point >= 0)
    {
        node.append_attribute("point") = object.point;
    }
    else
    {
        node.append_attribute("p1") = object.p1;
        node.append_attribute("p2") = object.p2;
    }
    // The share of the way along a segment means nothing on a point. It is written as 0 there, so
    // the structure's default of 0.5 does not reach the file.
    SetNumber(node, "percent", object.point >= 0 ? 0.0f : object.percent);
    if (!object.collectionId.empty())
        node.append_attribute("collection_id") = object.collectionId.c_str();
    if (!object.stickerId.empty())
        node.append_attribute("sticker_id") = object.stickerId.c_str();
    node.append_attribute("flip") = object.flip ? "true" : "false";
    node.append_attribute("init") = object.init.c_str();
    node.append_attribute("click") = object.click.c_str();
    node.append_attribute("before_take") = object.beforeTake.c_str();
    node.append_attribute("hit") = "";
    node.append_attribute("after_take") = object.afterTake.c_str();
    node.append_attribute("store") = object.store.c_str();
    // True for types that begin with "building_": rfind with position 0 can match at the very
    // start only.
    if (object.type.rfind("building_", 0) == 0)
    {
        // A level left at its default of -1 is written as 0.
        node.append_attribute("level") = std::max(object.level, 0);
        SetNumber(node, "product_x", object.productX);
        SetNumber(node, "product_y", object.productY);
    }
    // Bridge and box types are left out when negative, which is how the model marks objects that
    // have none.
    if (object.bridgeType >= 0)
        node.append_attribute("bridge_type") = object.bridgeType;
    if (object.boxType >= 0)
        node.append_attribute("box_type") = object.boxType;
}

// Points, objects and settings are written side by side at the top of the document, without a
// common root element.
bool WritePath(const SLevel& level, const std::string& file)
{
    pugi::xml_document document;
    // The note names the template and the seed, so a changed seed alters the file's text even if
    // the level itself comes out the same.
    document.append_child(pugi::node_comment)
        .set_value((" Level " + std::to_string(level.spec->number) + (level.spec->bonus ? " of the bonus chapter" : "") +
                    ", made by tools/levelgen from the template \"" + level.spec->templateName + "\" and the seed " +
                    std::to_string(level.spec->seed) + ". ")
                       .c_str());
    pugi::xml_node points = document.append_child("points");
    for (const SLevelPoint& point : level.points)
    {
        pugi::xml_node node = points.append_child("point");
        node.append_attribute("id") = point.id;
        SetNumber(node, "x", point.x);
        SetNumber(node, "y", point.y);
        node.append_attribute("type") = 0;
        node.append_attribute("stepS") = point.stepS.c_str();
        node.append_attribute("initS") = point.initS.c_str();
        pugi::xml_node neighbours = node.append_child("neighbours");
        for (int id : point.neighbours)
        {
            pugi::xml_node neighbour = neighbours.append_child("neighbour");
            neighbour.append_attribute("id") = id;
            neighbour.append_attribute("ignore") = "false";
        }
    }
    pugi::xml_node objects = document.append_child("objects");
    // The order must stay that of the vector: the plan's steps and the lifted barriers name
    // objects by this index.
    for (const SLevelObject& object : level.objects)
        WriteObject(objects, object);
    pugi::xml_node settings = document.append_child("settings");
    settings.append_attribute("before_init") = level.beforeInit.c_str();
    settings.append_attribute("after_init") = level.afterInit.c_str();
    settings.append_attribute("finish") = level.finish.c_str();
    return SaveIfChanged(document, file);
}

// Lays the scene out from back to front: the background at layer -1000, the decor at -500, then
// the container named "objects", which gets no layer of its own and stays empty here.
bool WriteScene(const SLevel& level, const std::string& file)
{
    pugi::xml_document document;
    pugi::xml_node scene = document.append_child("scene");
    pugi::xml_node background = scene.append_child("object");
    background.append_attribute("type") = "image";
    background.append_attribute("name") = "background";
    background.append_attribute("texture") = BackgroundPath(level.spec->number, level.spec->bonus).c_str();
    background.append_attribute("layer") = -1000;
    pugi::xml_node decor = scene.append_child("object");
    decor.append_attribute("type") = "container";
    decor.append_attribute("name") = "decor";
    decor.append_attribute("layer") = -500;
    int index = 0;
    for (const SDecor& item : level.decor)
    {
        pugi::xml_node node = decor.append_child("object");
        // One running number serves every kind of decor, so names cannot collide: a tree followed
        // by stones gives tree_1 and stones_2.
        const std::string name = item.type + "_" + std::to_string(++index);
        if (item.type == "tree" || item.type == "bush")
        {
            node.append_attribute("type") = item.type == "tree" ? "decor_tree" : "decor_bush";
            node.append_attribute("name") = name.c_str();
            node.append_attribute("tree_type") = item.variant;
        }
        else
        {
            node.append_attribute("type") = "image";
            node.append_attribute("name") = name.c_str();
            // Anything that is not a tree, bush or tent is drawn with the stones picture. Both
            // pictures come from the folder of level 1, whichever level is being written.
            node.append_attribute("texture") = item.type == "tent" ? "images/levels/1/tent.png" : "images/levels/1/stones.png";
            node.append_attribute("hot_spot") = "HS_MD";
        }
        SetNumber(node, "x", item.x);
        SetNumber(node, "y", item.y);
    }
    pugi::xml_node objects = scene.append_child("object");
    objects.append_attribute("type") = "container";
    objects.append_attribute("name") = "objects";
    objects.append_attribute("tag") = 300;
    return SaveIfChanged(document, file);
}

// The level chooses only the sound's name; the recording and its settings are the same for each
// level that has one.
bool WriteSounds(const SLevel& level, const std::string& file)
{
    pugi::xml_document document;
    pugi::xml_node sounds = document.append_child("sounds");
    pugi::xml_node sound = sounds.append_child("sound");
    sound.append_attribute("name") = level.sound.c_str();
    sound.append_attribute("path") = "ambience/ambience_water.ogg";
    sound.append_attribute("volume") = "0.4";
    sound.append_attribute("group") = "ambience";
    sound.append_attribute("streamed") = "true";
    sound.append_attribute("looped") = "true";
    return SaveIfChanged(document, file);
}
} // namespace

// The new text is made in memory first, so that it can be compared with the file byte for byte.
// Until the rename the old file stays untouched, and a failed write leaves it as it was.
bool SaveIfChanged(const pugi::xml_document& document, const std::string& file)
{
    std::ostringstream text;
    document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
    {
        // Binary mode keeps line ends from being translated, which would upset the comparison. The
        // block closes the file before the rename, as some platforms refuse to replace a file that
        // is open.
        std::ifstream old(file, std::ios::binary);
        if (old && std::string(std::istreambuf_iterator<char>(old), std::istreambuf_iterator<char>()) == text.str())
            return true;
    }
    const std::string temporary = file + ".new";
    {
        // Closed at the end of the block for the same reason: the text must have left the stream
        // before the file takes its final name.
        std::ofstream out(temporary, std::ios::binary);
        out << text.str();
        if (!out)
            return false;
    }
    std::error_code error;
    // Replaces an existing file. The error code overload reports a failure as a value instead of
    // throwing.
    std::filesystem::rename(temporary, file, error);
    return !error;
}

// Number 3 gives "images/levels/3/background.png" in the main chapter and
// "images/levels_gv/3/background.png" in the bonus one.
std::string BackgroundPath(int number, bool bonus)
{
    return std::string(bonus ? "images/levels_gv/" : "images/levels/") + std::to_string(number) + "/background.png";
}

bool WriteLevelFiles(const SLevel& level, const std::string& folder)
{
    std::error_code error;
    // A folder that already exists is no error.
    std::filesystem::create_directories(folder, error);
    if (error)
        return false;
    // Stops at the first failure, so the scene is not written when the path could not be.
    if (!WritePath(level, folder + "/path.xml") || !WriteScene(level, folder + "/scene.xml"))
        return false;
    const std::string sounds = folder + "/sounds.xml";
    if (level.sound.empty())
    {
        // Deletes a sounds file left from when the level had a sound of its own; without this the
        // level would keep it. Removing a file that is not there is no error.
        std::filesystem::remove(sounds, error);
        return true;
    }
    return WriteSounds(level, sounds);
}
