// The viewer and camera commands of the briefing player.
#include "Pantalla/Briefing/ComandosVisor.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/LayoutsVisores.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "utils/TextoSinCaso.h"

#include <algorithm>
#include <cfloat>

namespace {

// Carries out the script's orders to the game's viewers. LeeTags reads the viewer index and the
// values, and the viewer itself is looked up only when the command starts. One-shot commands then
// act through Aplica, while camera commands act through Arranca and go on in a channel until
// Actualiza sets terminando. Entities are looked up by name at reading time, held through a
// reference that can become null, and asked for their position at the start.
Visor* BuscaVisor(const ReproductorBriefing* r, int32_t i) {
    GestorVisores* g = r ? r->GetGestorVisores() : nullptr;
    return g && i >= 0 && i < GestorVisores::kNumVisores ? g->GetVisor(i) : nullptr;
}

// "POS": a list of exactly three numbers, else the origin.
void LeePosicion(const NodoMsb& p, float out[3]) {
    out[0] = out[1] = out[2] = 0.0f;
    const NodoMsb* l = p.FindTag("POS");
    if (!l || l->GetNumElementos() != 3) return;
    for (int32_t i = 0; i < 3; i++) out[i] = l->GetElemento(i)->GetFloat();
}

// No name, or one that is not found, leaves the reference empty, and the commands then fall back
// on their POS value.
void LeeBicho(const NodoMsb& p, RefBichoBriefing& ref) {
    char nombre[32];
    p.GetNombreTag("BICHO", nombre, "");
    ref.Set(nombre[0] ? BuscaBicho(nombre) : nullptr);
}

float LeeVelocidad(const NodoMsb& p, bool sigue) {
    char palabra[32];
    p.GetNombreTag("VELOCIDAD", palabra, "");
    return VelocidadBriefing(palabra, sigue);
}

} // namespace

void RefBichoBriefing::Set(Bicho* b) { RefSegura::Set(&ref, b); }

// The cast down to Bicho holds because Set accepts nothing else.
Bicho* RefBichoBriefing::Get() const { return static_cast<Bicho*>(static_cast<Referenciable*>(ref.objetivo)); }

float VelocidadBriefing(const char* palabra, bool sigue) {
    if (!palabra) return 40.0f;
    if (IgualTextoSinCaso(palabra, "RAPIDO")) return 80.0f;
    if (IgualTextoSinCaso(palabra, "LENTO")) return 20.0f;
    // The two slowest words work only for a travel; a follow gets the normal 40. MUY_LENTO is thus
    // 10 for a travel and 40 for a follow.
    if (IgualTextoSinCaso(palabra, "MUY_LENTO")) return sigue ? 40.0f : 10.0f;
    if (IgualTextoSinCaso(palabra, "ULTRA_LENTO")) return sigue ? 40.0f : 5.0f;
    return 40.0f;
}

// Aplica is called only with a viewer, so the overrides use it without a test.
void ComandoVisor::Comienza() {
    visor = BuscaVisor(reproductor, indiceVisor);
    if (visor) Aplica();
}

// Unlike Aplica, Arranca also runs without a viewer and must test for it. The command is added to
// its channel either way, and its first Actualiza then ends it.
void ComandoCamara::Comienza() {
    visor = BuscaVisor(reproductor, indiceVisor);
    Arranca();
    reproductor->AddEnCurso(this);
}

int CBPosicion::LeeTags(const NodoMsb& p) {
    LeeVisor(p);
    LeePosicion(p, pos);
    return 0;
}

// Passes the current zoom back in, so only the position changes.
void CBPosicion::Aplica() { visor->SetZoomEnPunto(pos, visor->GetZoom()); }

int CBEscenario::LeeTags(const NodoMsb& p) {
    LeeVisor(p);
    LeeBicho(p, bicho);
    LeePosicion(p, pos);
    char nombre[256];
    p.GetCadenaTag("ESCENARIO", nombre, sizeof nombre, "");
    escenario = nombre[0] && g_Mundo ? g_Mundo->FindIndiceEscenario(nombre) : -1;
    camara = p.GetIntTag("CAMARA", -1);
    // FLT_MAX stands for an absent tag here, as 0 is a valid angle, and goes on to Open unchanged.
    inclinacion = p.GetFloatTag("INCLINACION", FLT_MAX);
    angulo = p.GetFloatTag("ANGULO", FLT_MAX);
    girar = p.GetIntTag("GIRAR", 0);
    zoom = p.GetFloatTag("ZOOM", 1.0f);
    anguloActual = angulo;
    return 0;
}

void CBEscenario::Aplica() {
    // An entity that still exists overrides POS with its place at this moment. The view point is
    // 17 above it: an entity at height 100 gives 117.
    if (const Bicho* b = bicho.Get()) {
        pos[0] = b->pos[0];
        pos[1] = b->pos[1];
        pos[2] = b->pos[2] + 17.0f;
    }
    if (escenario != -1) visor->Open(escenario, pos, camara, inclinacion, angulo, zoom);
}

bool CBEscenario::Paso() {
    // With GIRAR the scenario is opened again on each step at a growing angle. ANGULO 90 and GIRAR
    // 5 give 90, 95, 100 and so on, since the angle is raised after its use.
    if (girar > 0 && escenario != -1 && visor) {
        visor->Open(escenario, pos, camara, inclinacion, anguloActual, zoom);
        anguloActual += float(girar);
    }
    return ComandoBriefing::Paso();
}

int CBCamara::LeeTags(const NodoMsb& p) {
    LeeVisor(p);
    camara = p.GetIntTag("CAMARA", 0);
    return 0;
}

void CBCamara::Aplica() { visor->SetPuntoVista(camara); }

int CBZoom::LeeTags(const NodoMsb& p) {
    LeeVisor(p);
    zoom = p.GetFloatTag("ZOOM", 1.0f);
    progresivo = p.GetBoolTag("PROGRESIVO", false);
    // ZOOM_INI counts only for a progressive zoom, the only case in which Aplica uses it.
    zoomInicial = progresivo ? p.GetFloatTag("ZOOM_INI", 1.0f) : 1.0f;
    return 0;
}

void CBZoom::Aplica() {
    if (progresivo)
        visor->SetTransicionZoom(zoomInicial, zoom);
    else
        visor->SetZoom(zoom);
}

int CBFormato::LeeTags(const NodoMsb& p) {
    rect[0] = rect[1] = rect[2] = rect[3] = 0;
    // Only the free layout needs a rectangle; the others succeed with zeros. For the free one, a
    // missing list or one without four elements is an error.
    if (layout != kLayoutLibre) return 0;
    const NodoMsb* l = p.FindTag("RECTVENTANA");
    if (!l || l->GetNumElementos() != 4) return 1;
    for (int32_t i = 0; i < 4; i++) rect[i] = std::clamp(l->GetElemento(i)->GetInt(), -kMaxPixeles, kMaxPixeles);
    return 0;
}

void CBFormato::Comienza() {
    GestorVisores* g = reproductor->GetGestorVisores();
    if (!g) return;
    const GERectangulo r{rect[0], rect[1], rect[2], rect[3]};
    g->SetLayout(layout, true, &r);
}

int CBViaje::LeeTags(const NodoMsb& p) {
    LeeVisor(p);
    LeeBicho(p, bicho);
    LeePosicion(p, destino);
    velocidad = LeeVelocidad(p, false);
    return 0;
}

void CBViaje::Arranca() {
    if (!visor) return;
    // The destination is fixed at the start from where the entity is now. If it is gone, the
    // position read from POS is used.
    if (const Bicho* b = bicho.Get()) {
        destino[0] = b->pos[0];
        destino[1] = b->pos[1];
        destino[2] = b->pos[2];
    }
    visor->MoveCamaraA(destino, 4.0f, velocidad);
}

void CBViaje::Actualiza() {
    // The viewer clears viaje when the travel is over, so the command lasts as long as the
    // movement.
    if (!visor || !visor->viaje) terminando = true;
}

int CBGiro::LeeTags(const NodoMsb& p) {
    LeeVisor(p);
    // Degrees to a binary angle, truncated; a negative step wraps.
    const double grados = double(p.GetIntTag("INC_GIRO", 0));
    // A full turn is 2^32, so 90 degrees give 0x40000000 and -90 give 0xC0000000. The step through
    // int64_t keeps the negative case well defined.
    paso = uint32_t(int64_t(grados * 4294967296.0 / 360.0));
    // The step is applied once per update: INC_GIRO 10 with TICKS 3 turns the camera 30 degrees in
    // all.
    ticks = p.GetIntTag("TICKS", 1);
    izquierda = p.GetBoolTag("LEFT", false);
    return 0;
}

void CBGiro::Actualiza() {
    // Only a 3D scenario has a camera to turn, so anything else ends the command at once.
    if (!visor || !visor->IsEscenario3d()) {
        terminando = true;
        return;
    }
    if (izquierda)
        visor->GiraCamaraMenos(paso);
    else
        visor->GiraCamara(paso);
    // Zero or fewer ticks never reach 0: the turn goes on until the channel is ended.
    if (ticks > 0 && --ticks == 0) terminando = true;
}

int CBSigue::LeeTags(const NodoMsb& p) {
    LeeVisor(p);
    LeeBicho(p, bicho);
    velocidad = LeeVelocidad(p, true);
    return 0;
}

// The following is left to the viewer. The command ends on its first update, and the camera
// setting does not depend on it afterwards.
void CBSigue::Arranca() {
    if (visor) visor->SetCamaraSigueBicho(bicho.Get(), 0, 4.0f, velocidad);
}
