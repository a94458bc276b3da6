// Explosion detectors: reading, the reach test, firing and the saved form.
#include "Juego/ObjetosMundo/GestorDetectoresExplosion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Explosion.h"
#include "Juego/Mundo/LeePosMundo.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <algorithm>

namespace {

// A four-character key packed first character highest; -1 for any other length.
int32_t ClaveCuatro(const NodoMsb* n) {
    const char* t = n ? n->GetCadena() : nullptr;
    if (!t || std::strlen(t) != 4) return -1;
    return int32_t(uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 | uint32_t(uint8_t(t[2])) << 8 |
                   uint32_t(uint8_t(t[3])));
}

// An entry without a position or an intensity is refused: reported, dropped, the section goes on.
int Rechaza(const char* falta) {
    std::fprintf(stderr, "kstv2: explosion detector without %s: dropped\n", falta);
    return 2;
}

} // namespace

// Load calls this first, so a detector that is read again starts from the defaults. Keys that are
// missing from the node end as -1, which Dispara takes as nothing to fire.
void GestorDetectoresExplosion::Init() {
    Free();
    cargado = 0;
    std::memset(token, 0, sizeof token);
    pos[0] = pos[1] = pos[2] = 0;
    escenario = -1;
    claveDestrozoLogico = claveDestrozoGrafico = claveEventos = -1;
    estado = ARMADO;
    sensibilidad = EXPLOSION_MENOR;
}

// Releases what the detector owns, the volume and the object list; position, keys and state stay
// until Init resets them. Nulling the pointer keeps the destructor, which also calls this, from
// destroying the same volume twice.
void GestorDetectoresExplosion::Free() {
    RegistroFormas::Destruye(volumen);
    volumen = nullptr;
    objetosEscena.clear();
    cargado = 0;
}

int GestorDetectoresExplosion::Load(const NodoMsb* nodo) {
    Init();
    if (!nodo) return 1;
    nodo->GetCadenaTag("TOKEN", token, sizeof token, "");
    if (!LeePosMundo(*nodo, pos, escenario)) return Rechaza("POSMUNDO");
    if (const NodoMsb* v = nodo->FindTag("VOLCOLISION")) {
        const NodoMsb* clase = v->GetElemento(0);
        const char* nombre = clase ? clase->GetCadena() : nullptr;
        volumen = nombre ? RegistroFormas::Create(nombre) : nullptr;
        // Load returns nonzero on failure; the shape is then destroyed and the detector, left
        // without a volume, cannot pass Alcanza.
        if (volumen && volumen->Load(v->GetElemento(1))) {
            RegistroFormas::Destruye(volumen);
            volumen = nullptr;
        }
    } else if (nodo->FindTag("RADIO") && nodo->FindTag("ALTURA")) {
        // A plain radius and height stand for a cylinder. They are ignored when VOLCOLISION is
        // present, even if that volume failed to load.
        volumen = RegistroFormas::Create("Cilindro");
        if (volumen && volumen->GetTipo() == VolColision::kCilindro)
            static_cast<ColisionCilindro*>(volumen)->Set(nodo->GetFloatTag("ALTURA", 0), nodo->GetFloatTag("RADIO", 0));
    }
    const NodoMsb* in = nodo->FindTag("INTENSIDAD_DETECCION");
    if (!in) return Rechaza("INTENSIDAD_DETECCION");
    const char* t = in->GetCadena();
    static const char* const kClases[3] = {"EXPLOSION_MENOR", "EXPLOSION_MEDIANA", "EXPLOSION_MAYOR"};
    // The index in kClases is the class value, so EXPLOSION_MEDIANA gives 1; an unknown text keeps
    // the EXPLOSION_MENOR set by Init.
    for (int32_t i = 0; t && i < 3; i++)
        if (std::strcmp(t, kClases[i]) == 0) sensibilidad = i;
    // Names the scenario's scene does not have (or a scene not loaded) keep -1.
    if (const NodoMsb* d = nodo->FindTag("DESTRUCCIONES_MAPA")) {
        const Escenario* esc = g_Mundo ? g_Mundo->GetEscenario(escenario) : nullptr;
        for (int32_t i = 0; i < d->GetNumElementos(); i++) {
            const NodoMsb* n = d->GetElemento(i);
            const char* nombre = n ? n->GetCadena() : nullptr;
            objetosEscena.push_back(esc && nombre ? esc->FindObjetoEscena(nombre) : -1);
        }
    }
    claveDestrozoLogico = ClaveCuatro(nodo->FindTag("FLI_DESTRUCCION_LOGICA"));
    claveDestrozoGrafico = ClaveCuatro(nodo->FindTag("FLI_DESTRUCCION_GRAFICA"));
    claveEventos = ClaveCuatro(nodo->FindTag("FLI_SCRIPT_EVENTOS"));
    // Set only at the end, so an entry refused half way keeps cargado at 0.
    cargado = 1;
    return 0;
}

// An armed detector gives -1 and stays armed, a fired one gives 0 and becomes TERMINADO, and a
// finished one gives 1 and does not change.
int32_t GestorDetectoresExplosion::AvanzaEstado() {
    const int32_t viejo = estado;
    if (estado == DISPARADO) estado = TERMINADO;
    return viejo - 1;
}

bool GestorDetectoresExplosion::Alcanza(const Explosion& e) const {
    // Sensitivity is a minimum class: a detector at 1 ignores explosions of class 0 and can react
    // to 1 and 2.
    if (estado != ARMADO || !volumen || GetTipoExplosion(e.tipo).clase < sensibilidad) return false;
    if (e.GetIndiceSector() != escenario) return false;
    if (e.causante && e.causante->fantasma) return false;
    // A point is reached directly within 4 units, measured on the ground plane without height. At
    // offsets 3 and 2 the distance is about 3.6 and it is reached; at 3 and 3 it is about 4.2, and
    // the circle and sight tests below decide.
    if (volumen->GetTipo() == VolColision::kPunto) {
        if (std::hypot(e.pos[0] - pos[0], e.pos[1] - pos[1]) <= 4.0f) return true;
    } else if (VolColision::ContienePunto(e.pos, volumen, pos, 0)) {
        return true;
    }
    if (!VolColision::IntersectaCirculo(e.pos, e.radio, volumen, pos, 0)) return false;
    // The volume's far point toward the blast, at its top, must be in sight of the blast.
    float d[2] = {e.pos[0] - pos[0], e.pos[1] - pos[1]};
    float extremo[3] = {};
    uint32_t ang = 0;
    VolColision::GetPuntoExtremo(volumen, d, extremo, &ang, 0);
    const float hasta[3] = {pos[0] + extremo[0], pos[1] + extremo[1], pos[2] + volumen->GetAltura()};
    Sector* s = g_Mundo ? g_Mundo->GetSector(uint32_t(escenario)) : nullptr;
    return s && s->TestLineaVision(e.pos, hasta, e.poligono);
}

void GestorDetectoresExplosion::Dispara() {
    // Set first, so an explosion tested during the rest of the call no longer finds the detector
    // armed and cannot fire it again.
    estado = DISPARADO;
    if (!g_Mundo) return;
    Sector* s = g_Mundo->GetSector(uint32_t(escenario));
    if (PoligonoSuelo* pol = s ? s->FindPoligonoZ(pos[0], pos[1], pos[2]) : nullptr)
        g_Mundo->AddEfectoExplosion(pos, pol, 2);
    if (Escenario* esc = g_Mundo->GetEscenario(escenario))
        for (int32_t i : objetosEscena) esc->SetBloqueEncendido(i, true);
    GestoresMapa* g = g_Mundo->gestoresMapa;
    if (!g) return;
    // -1 is the mark for a key that was not given, and each manager may be absent on its own.
    if (claveDestrozoLogico != -1 && g->destrozosLogicos) g->destrozosLogicos->Activa(claveDestrozoLogico);
    if (claveDestrozoGrafico != -1 && g->destrozosGraficos) g->destrozosGraficos->Activa(claveDestrozoGrafico);
    if (claveEventos != -1 && g->eventosDestruccion) g->eventosDestruccion->Lanza(claveEventos);
}

int GestorDetectoresExplosion::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    uint8_t relleno[3] = {};
    // The fixed block is 1 byte of cargado, 32 of token and 3 of padding, then 12 of position and
    // six 4-byte integers, 72 bytes in all. Order and sizes are the saved format, so changing them
    // breaks existing saves.
    s->SerializaUint8(grabar, cargado);
    s->Serializa(grabar, token, sizeof token);
    s->Serializa(grabar, relleno, 3);
    for (float& v : pos) s->SerializaFloat(grabar, v);
    for (int32_t* v : {&escenario, &claveDestrozoLogico, &claveDestrozoGrafico, &claveEventos, &estado, &sensibilidad})
        s->SerializaInt32(grabar, *v);
    if (s->HayError()) return 1;
    if (!grabar) {
        token[sizeof token - 1] = '\0';
        // The old volume goes before the class is read, since the shape that is read takes its
        // place in the same pointer.
        RegistroFormas::Destruye(volumen);
        volumen = nullptr;
    }
    if (RegistroFormas::SerializaClase(grabar, volumen, s)) return 1;
    if (volumen && volumen->Serializa(grabar, s)) return 1;
    int32_t n = int32_t(objetosEscena.size());
    if (!SerializaCuenta(grabar, s, n, 4, 100000)) return 1;
    if (!grabar) objetosEscena.assign(size_t(n), -1);
    for (int32_t& v : objetosEscena) s->SerializaInt32(grabar, v);
    return s->HayError() ? 1 : 0;
}

void DetectorExplosion::OnExplosion(GestorDetectoresExplosion& grupo, const Explosion& e) {
    if (grupo.Alcanza(e)) grupo.Dispara();
}
