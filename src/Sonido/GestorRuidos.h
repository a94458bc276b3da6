// Stand-in for the world's noise manager until it is built: its list of noises, which saves refer
// to by place.
#pragma once

#include <cstdint>
#include <vector>

struct Ruido {
    uint32_t tipo = 0;
};

class GestorRuidos {
public:
    void AddRuido(Ruido* r) { ruidos_.push_back(r); }
    // The noise's place in the list from 0, -1 when it is not in it.
    int32_t GetRuidoPorId(const Ruido* r) const {
        for (size_t i = 0; i < ruidos_.size(); i++)
            if (ruidos_[i] == r) return int32_t(i);
        return -1;
    }
    // The noise at that place; null past the list.
    Ruido* GetRuido(int32_t i) const { return i >= 0 && size_t(i) < ruidos_.size() ? ruidos_[size_t(i)] : nullptr; }
    int32_t GetNumRuidos() const { return int32_t(ruidos_.size()); }

private:
    std::vector<Ruido*> ruidos_;
};
