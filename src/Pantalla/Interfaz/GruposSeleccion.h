// The nine selection groups of the in-game interface: the player stores the current selection under
// a group key and recalls it; recalling the current group again walks the camera over its members.
#pragma once

#include <cstdint>
#include <vector>

class Bicho;
class StreamGrabacion;

class GruposSeleccion {
public:
    static constexpr int32_t kNumGrupos = 9;

    // Nine empty groups, none current; 0.
    int Init();
    // No current group nor members; the lists stay (they are filled again from a save).
    void Clear();
    void Libera();
    // Out-of-range groups are ignored.
    void Add(Bicho* b, int32_t grupo);
    void Vacia(int32_t grupo);
    // Makes the group current and moves its current member: the first, or the next one when the
    // group was already current (back to the first after the last).
    void Select(int32_t grupo);
    const std::vector<Bicho*>* SelectLista(int32_t grupo);
    Bicho* SelectPrimero(int32_t grupo);
    // Every occurrence of the character leaves each group.
    void RemoveBicho(const Bicho* b);
    const std::vector<Bicho*>& GetGrupo(int32_t grupo) const { return grupos[Indice(grupo)]; }
    Bicho* GetMiembroActual(int32_t grupo) const { return actuales[Indice(grupo)]; }
    // Per group its count and its characters' references; the current members are not kept. 0, or 1
    // when a count or a reference cannot be read.
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t valido = 0;
    int32_t grupoActual = -1;

private:
    static int32_t Indice(int32_t grupo) { return grupo >= 0 && grupo < kNumGrupos ? grupo : 0; }
    std::vector<Bicho*> grupos[kNumGrupos];
    Bicho* actuales[kNumGrupos] = {};
};
