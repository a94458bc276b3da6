// The model tables: what each soldier, ally and civilian model carries and wears (its weapon
// code, side, uniform, voice and rank, and its help text), found by the name of its animation set,
// and the weapon item table that turns a carrier's side and a weapon code into an inventory item.
#pragma once

#include <cstddef>
#include <cstdint>

class Bicho;
class StreamGrabacion;

// Uniform kinds 0..36; this one means none.
inline constexpr int32_t kSinUniforme = 37;

struct DatosArma {
    int32_t arma = 0;
    int32_t bando = 2;
    int32_t uniforme = 0;
    uint8_t hielo = 0;
    uint8_t japones = 0;
    uint8_t ss = 0;
    uint8_t sinVozDeImpacto = 0;
    int32_t rango = 0;
    uint32_t codigoTexto = 0;

    // arma 0, bando 2; the rest stays.
    void Clear() {
        arma = 0;
        bando = 2;
    }
    bool IsIgual(const DatosArma& o) const {
        return arma == o.arma && bando == o.bando && uniforme == o.uniforme && hielo == o.hielo &&
               japones == o.japones && ss == o.ss && sinVozDeImpacto == o.sinVozDeImpacto;
    }
    // Clears the output, then copies the first row of that name (any letter case) of the enemy
    // table, else of the allied table; false when neither holds it.
    static bool FindPorNombre(DatosArma& salida, const char* nombre);
    // For a bazooka record (arma 10) the first bazooka model of its side; none otherwise.
    static const char* GetNombre(const DatosArma& datos);
    // 24 bytes as they lie: arma, bando, uniforme, the four flag bytes, rango, codigoTexto.
    int Serializa(int grabar, StreamGrabacion* s);
};

// The uniform item name of a model into a buffer of tamano bytes (cut and always terminated);
// false for an unknown model or one that wears no uniform item.
bool GetNombreUniformeArma(char* buffer, size_t tamano, const char* nombre);
// The help-text code of a model: the help-code table first, then the enemy and allied tables.
uint32_t GetIndiceArma(const char* nombre);
// The model's weapon code; 0 when unknown.
int32_t GetTipoArmaPorNombre(const char* nombre);

// The key that picks a carrier's rows of the weapon item table: side and crowd membership, the
// Japanese flag for an enemy, then marca ORed in.
uint32_t GetClaveArmaBando(const Bicho* bicho, bool japones, uint32_t marca);
// The item macro name of a carrier's weapon code; "ERROR ARMAINVENTARIO" without a row.
const char* GetNombreItemArmaBando(const Bicho* bicho, int32_t arma, bool japones, uint32_t marca);
// The item type of a carrier's weapon code; 0 without a row.
uint32_t GetTipoItemArmaBando(const Bicho* bicho, int32_t arma, bool japones, uint32_t marca);
// The item type of the model's weapon for the carrier (side and crowd only); 0 without a carrier
// or a row.
uint32_t GetNombreArmaBando(const Bicho* bicho, const char* nombre);
// The weapon code a carrier's item type stands for; 0 without a row.
int32_t GetCodigoArmaBando(const Bicho* bicho, uint32_t tipoItem, bool japones, uint32_t marca);
