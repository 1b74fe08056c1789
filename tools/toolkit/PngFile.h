#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An RGBA image, 8 bits per channel, rows top first.
struct Image
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    uint8_t* At(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
    const uint8_t* At(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

// Reads any PNG as RGBA; false on failure.
bool ReadPng(const std::string& path, Image& image);
// Writes RGBA; creates the missing folders of the path; false on failure.
bool WritePng(const std::string& path, const Image& image);
// Creates every folder of a file's path.
bool MakeParentFolders(const std::string& path);
