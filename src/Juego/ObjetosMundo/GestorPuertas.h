// The door table of a mission: flags by door token and the fences that start electrified, read
// from MODIF_DAT_POST_INIT and kept until the map is prepared.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class NodoMsb;

class GestorPuertas {
public:
    // Door flag bits, in the order the FLAGS list names them.
    enum : int32_t {
        CANDADA = 0x1,
        CERRADA_CON_LLAVE = 0x2,
        ELECTRIFICABLE = 0x4,
        ELECTRIFICADA = 0x8,
        BLOQUEADA = 0x10,
        EMPIEZA_ABIERTA = 0x20,
        INUTILIZADA = 0x40,
    };
    static constexpr int32_t kLargoNombre = 255;

    // Reads the MODIF_DAT_POST_INIT node (null gives an empty table); always 0.
    int LoadPostInit(const NodoMsb* nodo);
    // The flags of the first entry of that token (any case); 0 when none.
    int32_t GetFlagsPuerta(const char* token) const;
    // Whether the fence is listed as starting electrified (any case).
    bool IsVallaElectrificada(const char* nombre) const;
    void Release();
    bool IsCargado() const { return cargado != 0; }
    // Each named entry in file order, with its flags.
    template <class F> void ParaCadaPuerta(F f) const {
        for (const Entrada& e : puertas)
            if (e.conToken) f(e.token.c_str(), e.flags);
    }

private:
    struct Entrada {
        std::string token;
        bool conToken = false;
        int32_t flags = 0;
    };
    uint8_t cargado = 0;
    std::vector<Entrada> puertas;
    std::vector<std::string> vallas;
};
