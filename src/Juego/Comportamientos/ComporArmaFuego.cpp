// Firearm items.
#include "Juego/Comportamientos/ComporArmaFuego.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Mision/LimitesInventario.h"
#include "utils/NodoMsb.h"
#include "utils/ParametrosGlobales.h"
#include "utils/StreamGrabacion.h"

#include <cstdio>

// Keeps a firearm's units, bullets and model flag in the item data words, with one shared
// implementation steered by a record that each weapon class passes to this constructor. The record
// picks which parameters Init reads, where a missing bullet count comes from and whether Libera
// resets the words. GetTextoInfo formats the words for display, and Serializa stores them and
// marks the owner again after a load.
ComporArmaFuego::ComporArmaFuego(const FichaArmaFuego& ficha)
    : ComporObjeto(FichaObjeto{ficha.tipo, ficha.categoria, 0, 1}), fichaArma_(ficha) {
    DatosPorDefecto();
}

// One unit, no bullets, not the Japanese model; Init and a load both start from here.
void ComporArmaFuego::DatosPorDefecto() {
    datos.palabras[0] = 1;
    datos.palabras[1] = 0;
    datos.palabras[2] = 0;
}

void ComporArmaFuego::Libera() {
    // The sniper rifle and the bazooka clear this flag, so their words outlive a release.
    if (fichaArma_.liberaDatos) DatosPorDefecto();
    ComporObjeto::Libera();
}

int ComporArmaFuego::Init(NodoMsb* parametros) {
    Libera();
    // Needed as well as Libera, which leaves the words alone when liberaDatos is false.
    DatosPorDefecto();
    if (int r = Compor::Init(parametros)) return r;
    // With leeAlemana false the weapon counts its bullets. Otherwise a missing ALEMANA, or no
    // parameters, means allied: a pistol then ends with the words 1, 32000, 0, and NUMUNIDADES and
    // ARMAJAPO go unread.
    const bool alemana = !fichaArma_.leeAlemana || (parametros && parametros->GetBoolTag("ALEMANA", false));
    if (!alemana) {
        // An allied weapon: one unit with unlimited bullets.
        datos.palabras[1] = kBalasIlimitadas;
        return 0;
    }
    // The tag's presence decides, so an explicit NUMBALAS of 0 stays 0 and does not fall back to
    // the global parameter.
    if (parametros && parametros->FindTag("NUMBALAS"))
        datos.palabras[1] = parametros->GetIntTag("NUMBALAS", 0);
    else
        datos.palabras[1] =
            g_ParametrosGlobales ? g_ParametrosGlobales->GetParametroInt(fichaArma_.parametroBalas, 0) : 0;
    if (parametros) {
        datos.palabras[0] = parametros->GetIntTag("NUMUNIDADES", 1);
        if (fichaArma_.leeJapo) datos.palabras[2] = parametros->GetBoolTag("ARMAJAPO", false) ? 1 : 0;
    }
    return 0;
}

bool ComporArmaFuego::GetTextoInfo(char* texto, int32_t tamano) {
    const int32_t balas = GetBalas();
    if (!texto || tamano <= 0 || balas == kBalasIlimitadas) return false;
    const char* color = balas == 0 ? kColorInfoAviso : kColorInfo;
    const int32_t unidades = GetUnidades();
    const uint32_t tipo = fichaArma_.tipo;
    const int32_t maxBalas = GetMaxMunicion(tipo);
    const int32_t maxUnidades = GetMaxFusionables(tipo);
    const size_t t = size_t(tamano);
    int n = -1;
    switch (tipo) {
        case TPB_PISTOLA:
            n = std::snprintf(texto, t, "%s%d\t999/%d \t999%d/%d", color, balas, maxBalas, unidades, maxUnidades);
            break;
        case TPB_METRALLETA:
            n = std::snprintf(texto, t, "%s%d\t999/%d     \t999%d/%d", color, balas, maxBalas, unidades, maxUnidades);
            break;
        case TPB_ARPON:
            n = std::snprintf(texto, t, "\t999%d/%d     %s%d\t999/%d", unidades, maxUnidades, color, balas, maxBalas);
            break;
        case TPB_BAZOOKA:
            n = std::snprintf(texto, t, "\t999%d/%d     %s%d\t999/%d      ", unidades, maxUnidades, color, balas,
                              maxBalas);
            break;
        default: // the rifles
            n = std::snprintf(texto, t, "%s%d\t999/%d        \t999%d/%d", color, balas, maxBalas, unidades,
                              maxUnidades);
            break;
    }
    // snprintf returns the full length wanted, without the terminator, so a result equal to tamano
    // was already cut short. The caller then gets an empty string.
    if (n >= 0 && n < tamano) return true;
    texto[0] = 0;
    return false;
}

// If AbreBloque ends the work early, its result r is returned as it is.
int ComporArmaFuego::Serializa(int grabar, StreamGrabacion* s) {
    int r = 1;
    if (!AbreBloque(grabar, s, r, [this] {
            datos = DatosEspecificos();
            DatosPorDefecto();
        }))
        return r;
    s->SerializaInt32(grabar, datos.palabras[0]);
    s->SerializaInt32(grabar, datos.palabras[1]);
    // The model word travels as one byte, reduced to 0 or 1 in both directions.
    uint8_t japo = datos.palabras[2] != 0 ? 1 : 0;
    s->SerializaUint8(grabar, japo);
    if (s->HayError()) {
        Compor::Libera();
        return 1;
    }
    if (!grabar) {
        datos.palabras[2] = japo != 0 ? 1 : 0;
        // The owner is marked only after the words have been read without error.
        if (bicho) Marca(bicho);
    }
    return 0;
}

ComporPistola::ComporPistola()
    : ComporArmaFuego(FichaArmaFuego{TPB_PISTOLA, CATEG_ARMA, "NUMBALASPISTOLAALEMANA", true, true, true}) {}

ComporRifle::ComporRifle()
    : ComporArmaFuego(FichaArmaFuego{TPB_RIFLE, CATEG_ARMA, "NUMBALASRIFLEALEMAN", true, true, true}) {}

// ALEMANA is not read, so bullets are counted; ARMAJAPO is.
ComporRifleFranco::ComporRifleFranco()
    : ComporArmaFuego(FichaArmaFuego{TPB_RIFLE_FRANCO, CATEG_ARMA, "NUMBALASRIFLEFRANCOALEMAN", false, true, false}) {}

ComporMetralleta::ComporMetralleta()
    : ComporArmaFuego(FichaArmaFuego{TPB_METRALLETA, CATEG_ARMA, "NUMBALASMETRALLETAALEMANA", true, false, true}) {}

ComporArpon::ComporArpon()
    : ComporArmaFuego(FichaArmaFuego{TPB_ARPON, CATEG_ARMA, "NUMBALASARPONALEMAN", true, false, true}) {}

// The extra category bit is the one QuitaBicho takes away again.
ComporBazooka::ComporBazooka()
    : ComporArmaFuego(
          FichaArmaFuego{TPB_BAZOOKA, CATEG_ARMA | CATEG_BAZOOKA, "NUMBALASBAZOOKAALEMAN", false, false, false}) {}

void ComporBazooka::QuitaBicho() {
    if (bicho) {
        bicho->tipo = 0;
        bicho->datosTipo = nullptr;
        bicho->flagsC &= ~uint32_t(CATEG_BAZOOKA);
    }
    // Calls Compor directly, bypassing ComporObjeto, after the owner's fields have been cleared
    // through bicho.
    Compor::QuitaBicho();
}
