// Crowd parameter tables: crowd types, their vision types and weapon types, read from the
// mission's crowd file and saved with a game as the "PRCH" block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class NodoMsb;
class StreamGrabacion;

// Saved as 56 bytes, in this order.
struct TipoVistaChusma {
    static constexpr int32_t kBytes = 56;
    char nombre[32] = {};
    float rangoCorto = 300.0f;
    float rangoNormal = 800.0f;
    float rangoLargo = 1200.0f;
    float amplitudCorta = 80.0f;
    float amplitudNormal = 60.0f;
    float amplitudLarga = 30.0f;
};

// Saved as 56 bytes: three zero bytes follow the ammunition flag.
struct TipoArmaChusma {
    static constexpr int32_t kBytes = 56;
    char nombre[32] = {};
    float alcanceMax = 600.0f;
    int32_t cadencia = 30;
    uint8_t municionFinita = 1;
    int32_t balasIniciales = 10;
    int32_t balasPorDisparo = 1;
    // The entity type code of the weapon kind; 0 for none.
    int32_t shoot = 0;
};

// The four names are saved (128 bytes); the two types are found again by name.
struct TipoChusma {
    static constexpr int32_t kBytes = 128;
    char nombre[32] = {};
    char anim[32] = {};
    char vista[32] = {};
    char arma[32] = {};
    const TipoVistaChusma* tipoVista = nullptr;
    const TipoArmaChusma* tipoArma = nullptr;
};

class TablasChusma {
public:
    // 0 when all three tables were read; 1 otherwise, and always while already started.
    int Load(const NodoMsb* raiz);
    void Release();
    bool IsIniciada() const { return iniciado != 0; }
    bool IsCargada() const { return cargado != 0; }
    // Crowd types only once loaded; vision and weapon types once started. Any case; the first.
    const TipoChusma* FindTipo(const char* nombre) const;
    const TipoVistaChusma* FindVista(const char* nombre) const;
    const TipoArmaChusma* FindTipoArma(const char* nombre) const;
    // The weapon kind of a SHOOT text; 0 when none.
    static int32_t FindArma(const char* texto);

    int32_t GetNumTipos() const { return cargado ? int32_t(tipos.size()) : 0; }
    int32_t GetNumVistas() const { return cargado ? int32_t(vistas.size()) : 0; }
    int32_t GetNumArmas() const { return cargado ? int32_t(armas.size()) : 0; }
    const TipoChusma* GetTipo(int32_t i) const { return i >= 0 && i < GetNumTipos() ? &tipos[size_t(i)] : nullptr; }
    const TipoVistaChusma* GetVista(int32_t i) const {
        return i >= 0 && i < GetNumVistas() ? &vistas[size_t(i)] : nullptr;
    }
    const TipoArmaChusma* GetArma(int32_t i) const { return i >= 0 && i < GetNumArmas() ? &armas[size_t(i)] : nullptr; }

    // The "PRCH" block: 0, or 1 on a failed stream or counts beyond what it holds.
    int Serializa(int grabar, StreamGrabacion* s);

private:
    void Resuelve();

    uint8_t iniciado = 0;
    uint8_t cargado = 0;
    std::vector<TipoChusma> tipos;
    std::vector<TipoVistaChusma> vistas;
    std::vector<TipoArmaChusma> armas;
    // Whether each table exists (a saved game may hold an empty one).
    bool hayTipos = false, hayVistas = false, hayArmas = false;
};

// The running mission's tables.
extern TablasChusma g_TablasChusma;
