// Usability rules: whether a character may shoot a weapon at an entity, a dummy or a point now,
// and the item tests those rules and the user actions share. Pure tests, except
// GastaMunicionRifle, which spends a round.
#pragma once

#include "Juego/Geometria/PosMundo.h"

#include <cstdint>

class Bicho;
class Dummy;
class PoligonoSuelo;

// Weapon action kinds.
enum : int32_t {
    ACCION_ARMA_PISTOLA = 1,
    ACCION_ARMA_MIRILLA = 2,
    ACCION_ARMA_FUSIL = 3,
    ACCION_ARMA_METRALLETA = 4,
    ACCION_ARMA_ARPON = 5,
    ACCION_ARMA_BAZOOKA = 7,
    ACCION_ARMA_PISTOLA_LIBRE = 8,
};

// The interaction row of an action kind and variant (1 plain, 2 at a window, 3 remote); -1 none.
int32_t GetInteraccionAccion(int32_t tipoAccion, int32_t variante, int32_t forma);
// Variant choice (0: refused by the remote window's sector) for a target in the given sector.
int32_t GetVarianteAccion(const Bicho* personaje, const PoligonoSuelo* poligonoObjetivo, bool soloRemota1);

bool TestAccionSobreBicho(Bicho* objetivo, Bicho* personaje, int32_t tipoAccion, bool testInteraccion);
bool TestAccionSobreContenido(Dummy* objetivo, Bicho* personaje, int32_t tipoAccion, bool testInteraccion);
bool TestAccionSobrePunto(const PosMundo& pos, Bicho* personaje, int32_t tipoAccion, bool testInteraccion);
bool TestAccionSobrePunto2(const float punto[3], PoligonoSuelo* poligono, Bicho* personaje, int32_t tipoAccion,
                           bool testInteraccion);

// Item tests.
bool IsCajaCargada(const Bicho* b);
bool IsBarrilOCajaCargada(const Bicho* b);
// 95 for a barrel or a loaded box, -1 otherwise.
float GetRadioBarril(const Bicho* b);
bool TestMina(const Bicho* b);
bool TestMinaSubmarina(const Bicho* b);
bool IsPersonajeLibre(const Bicho* b);
bool TieneCapacidadMirilla(const Bicho* b);
bool TieneCapacidadFusil(const Bicho* b);
bool DevuelveVerdadSinUso();
// The door passing mode's rule for the character's physical state and step options.
bool PuedeUsarTipoMotor(const Bicho* puerta, const Bicho* personaje);
// One round less in the first held sniper rifle; 32000 stands for unlimited.
void GastaMunicionRifle(Bicho* personaje);
