#pragma once
// An 8-bit RGBA picture and its PNG form.

#include <cstdint>
#include <string>
#include <vector>

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // rows top to bottom, four bytes a pixel

    Picture() = default;
    Picture(int w, int h) : width(w), height(h), rgba(std::size_t(w) * std::size_t(h) * 4, 0) {}
    std::uint8_t* pixel(int x, int y) {
        return &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
    }
    const std::uint8_t* pixel(int x, int y) const {
        return &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
    }
};

// Empty on success, else what failed.
std::string readPng(const std::string& path, Picture& picture);
std::string writePng(const std::string& path, const Picture& picture);
