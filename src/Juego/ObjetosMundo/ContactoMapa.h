// The facing region of a viewer: a 120-degree cone whose sides, from 20 units out, close in to
// two lines at 20 degrees off the heading.
#pragma once

#include <cstdint>

class Bicho;

struct RegionFrontal {
    // Left normals of the lines at h + 20, h - 20, h + 60 and h - 60 degrees.
    float normales[4][2] = {};
    // The left and right anchors, 20 units out along h + 60 and h - 60.
    float anclas[2][2] = {};
};

class ContactoMapa {
public:
    static constexpr uint32_t kVeinteGrados = 238609294u;
    static constexpr uint32_t kSesentaGrados = 0x55555555u / 2;

    static void Calcula(const float v[3], uint32_t heading, RegionFrontal& region);
    // Whether q lies inside the region of the viewer at v (boundaries included).
    static bool TestLado(const float v[3], const float q[3], const RegionFrontal& region);
    // Heights within 10 of each other.
    static bool IsAlturaCercana(const Bicho* visor, const Bicho* b);
};
