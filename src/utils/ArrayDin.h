// A plain dynamic array {elements, count} as other records embed it (the scenarios of a world).
#pragma once

#include <cstdint>

template <class T> struct ArrayDin {
    T* elementos = nullptr;
    int32_t cuenta = 0;

    // Element i, or null when the array is empty or i lies outside 0 .. count - 1.
    T* GetItem(int32_t i) const {
        if (!elementos || cuenta <= 0 || i < 0 || i >= cuenta) return nullptr;
        return &elementos[i];
    }
};
