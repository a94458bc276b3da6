// The smoke column.
#include "Juego/Comportamientos/ComporColumnaHumo.h"

#include "EngineGrafico/GEEfectosParticulas.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Mundo/Mundo.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cmath>

namespace {

// Runs a smoke column from its mission parameters to the running effect. Init reads the settings
// and derives the emission rate; PostInit, or PostCargaPartida after a load, then builds the
// effect body, and Update feeds it while the owner's scenario is shown. The body itself is not
// saved, only the settings and the emission state, so a loaded column has no smoke until it is
// built again.
bool ColumnaEnEscenarioMostrado(int32_t i) {
    return g_Mundo && i >= 0 && size_t(i) < g_Mundo->escenariosMostrados.size() &&
           g_Mundo->escenariosMostrados[size_t(i)] != 0;
}

} // namespace

ComporColumnaHumo::~ComporColumnaHumo() { DestroyBase(); }

const char* ComporColumnaHumo::GetImagenTamano(int32_t indice) {
    static const char* const kImagenes[kNumTamanos] = {"Smoke10", "Smoke15", "Smoke20", "Smoke25",
                                                       "Smoke30", "Smoke35", "Smoke"};
    return indice >= 0 && indice < kNumTamanos ? kImagenes[indice] : kImagenes[kNumTamanos - 1];
}

void ComporColumnaHumo::Limpia() {
    cuerpo.Libera();
    cantidad = 0;
    duracion = 40;
    tamano = kNumTamanos - 1;
    radio = 15;
    oscuro = 0;
    pos[0] = pos[1] = pos[2] = 0.0f;
    acumulador = ritmo = 0.0f;
}

void ComporColumnaHumo::Libera() {
    Limpia();
    Compor::Libera();
}

int ComporColumnaHumo::Init(NodoMsb* parametros) {
    // A base failure leaves before Limpia, with the column's own fields as they were.
    if (int r = Compor::Init(parametros)) return r;
    Limpia();
    if (parametros) {
        parametros->GetVector3Tag("POSICION", pos[0], pos[1], pos[2], 0, 0, 0);
        cantidad = parametros->GetIntTag("CANTIDAD", 0);
        duracion = parametros->GetIntTag("DURACION", 40);
        const int32_t t = parametros->GetIntTag("TAMANO", kNumTamanos);
        // Turns 1..7 into an index 0..6: 3 becomes 2, "Smoke20", while 0 or 9 counts as 7 and
        // becomes 6, "Smoke".
        tamano = (t < 1 || t > kNumTamanos ? kNumTamanos : t) - 1;
        radio = parametros->GetIntTag("RADIO", 15);
        oscuro = parametros->GetBoolTag("OSCURO", false) ? 1 : 0;
    }
    // A negative amount or duration lets out nothing.
    ritmo = cantidad > 0 && duracion > 0 ? RitmoHumo(uint32_t(cantidad), duracion) : 0.0f;
    // Starts with one step's worth already owed, rather than from zero.
    acumulador = ritmo;
    return 0;
}

int ComporColumnaHumo::SetBicho(Bicho* dueno) {
    if (int r = Compor::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    dueno->tipo = TPB_COLUMNAHUMO;
    dueno->datosTipo = nullptr;
    return 0;
}

void ComporColumnaHumo::Construye() {
    cuerpo.Libera();
    // These tests also cover loaded values, since Serializa does not check amount or duration.
    if (!activo || !bicho || cantidad <= 0 || cantidad > kMaxParticulasHumo || duracion < 0) return;
    GELibreriaGrafica* lib = GetLibreriaEfectos();
    // Without the image no body is made, and Update then does nothing.
    if (!lib || !lib->GetBitmap(GetImagenTamano(tamano))) return;
    const Vec3 p{pos[0], pos[1], pos[2]};
    if (cuerpo.Crea(bicho->escenario, p, cantidad, 0, GetImagenTamano(tamano), kVidaInicial, oscuro != 0, 0,
                    kRadioObjeto, float(duracion)))
        return;
    cuerpo.efecto->descriptor.radioDisco = radio;
    // The particle life has 16 bits, so a duration of 70000 is held at 65535 instead of wrapping
    // to 4464.
    cuerpo.efecto->descriptor.p.vida = uint16_t(duracion > 0xFFFF ? 0xFFFF : duracion);
    cuerpo.efecto->Arranca();
}

void ComporColumnaHumo::PostInit() { Construye(); }

void ComporColumnaHumo::PostCargaPartida() { Construye(); }

void ComporColumnaHumo::Update() {
    // While its scenario is hidden the column stands still: nothing is let out and the effect does
    // not advance.
    if (!cuerpo.efecto || !bicho || !ColumnaEnEscenarioMostrado(bicho->escenario)) return;
    cuerpo.Emite(acumulador, ritmo);
    cuerpo.efecto->Avanza();
}

int ComporColumnaHumo::Serializa(int grabar, StreamGrabacion* s) {
    int r = 1;
    if (!AbreBloque(grabar, s, r, [this] { Limpia(); })) return r;
    for (int32_t* v : {&cantidad, &duracion, &tamano, &radio, &oscuro}) s->SerializaInt32(grabar, *v);
    for (float& v : pos) s->SerializaFloat(grabar, v);
    s->SerializaFloat(grabar, acumulador);
    s->SerializaFloat(grabar, ritmo);
    bool mal = s->HayError();
    if (!grabar && !mal) {
        // The size must be a valid index, and a NaN or infinite number is refused before it can
        // reach the position or the emission.
        mal = tamano < 0 || tamano >= kNumTamanos || !std::isfinite(acumulador) || !std::isfinite(ritmo) ||
              !std::isfinite(pos[0]) || !std::isfinite(pos[1]) || !std::isfinite(pos[2]);
        if (mal) s->MarcaError("smoke column values out of range");
    }
    // A failed save releases the column just as a failed load does.
    if (mal) {
        Libera();
        return 1;
    }
    return 0;
}
