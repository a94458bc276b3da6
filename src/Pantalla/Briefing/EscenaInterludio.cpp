// Interludes: the scene, its characters and timetable, and the briefing command that plays one.
#include "Pantalla/Briefing/EscenaInterludio.h"

#include "EngineGrafico/Animacion/GEAnimacion3d.h"
#include "EngineGrafico/Animacion/GEBibliotecaModelos.h"
#include "EngineGrafico/GEObjetoAnimCache.h"
#include "EngineGrafico/GEProyeccion.h"
#include "Juego/Mundo/Mundo.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"

#include <algorithm>
#include <cstring>

namespace {

// Plays a small animated scene in a window of the briefing. CBInterludio loads the scene when it
// starts, then steps it from Actualiza and paints it from DrawEnCurso. The scene owns its picture
// library, its characters and a timetable whose entries point at those characters, so characters
// have to be loaded before the script. Each step advances the animations and then the timetable,
// and the command ends when the timetable has nothing left.
constexpr const char* kCarpetaInterludios = "DATA\\INTERLUDIOS\\";

// A null node gives an empty string, so callers can pass the result of FindTag straight in.
std::string TextoNodo(const NodoMsb* n) {
    char b[256] = "";
    if (n) n->CopyCadena(b, sizeof b);
    return b;
}

} // namespace

PersonajeInterludio::PersonajeInterludio() = default;

// The drawing object has been given the animation as its model, so it goes before the animation is
// released.
PersonajeInterludio::~PersonajeInterludio() {
    objeto.reset();
    if (animacion) animacion->Libera();
}

// ---- timetable ----

int EntradaLanzaSecuencia::Init(EscenaInterludio* e, const NodoMsb* p) {
    escena = e;
    if (!p || !e) return 1;
    // The name is resolved once, while loading. The entry keeps a plain pointer, valid as long as
    // the scene keeps its characters.
    personaje = e->FindPersonaje(TextoNodo(p->FindTag("PERSONAJE")).c_str());
    const NodoMsb* s = p->FindTag("SECUENCIA");
    if (!personaje || !s) return 1;
    char b[60];
    s->CopyCadena(b, sizeof b);
    secuencia = b;
    loop = p->GetBoolTag("LOOP", false);
    cargada = true;
    return 0;
}

// Starting a sequence takes a single step, so it returns true and the timetable drops the entry.
// The new loop flag replaces the one from the character's previous sequence.
bool EntradaLanzaSecuencia::Ejecuta() {
    if (personaje->animacion) personaje->animacion->SetAnimacionPorNombre(secuencia.c_str(), -1.0f, true);
    personaje->loop = loop;
    return true;
}

int GuionInterludio::CreaEntrada(EscenaInterludio* e, const NodoMsb& n) {
    // An entry is a list of three: its tick, its type and its parameters. LanzaSecuencia, in
    // exactly this spelling, is the one type accepted.
    if (n.GetNumElementos() != 3) return 1;
    const NodoMsb* tipo = n.GetElemento(1);
    if (!tipo || !tipo->GetCadena() || std::strcmp(tipo->GetCadena(), "LanzaSecuencia") != 0) return 1;
    auto entrada = std::make_unique<EntradaLanzaSecuencia>();
    if (entrada->Init(e, n.GetElemento(2)) != 0) return 1;
    entrada->tick = n.GetElemento(0)->GetInt();
    pendientes.push_back(std::move(entrada));
    return 0;
}

// The first bad entry fails the whole timetable. Entries read before it stay in pendientes until
// Libera, which the scene calls through Vacia after a failed load.
int GuionInterludio::Load(EscenaInterludio* e, const NodoMsb* lista) {
    if (cargado) Libera();
    cargado = false;
    if (!lista) return 1;
    const int32_t n = lista->GetNumElementos();
    for (int32_t i = 0; i < n; i++) {
        const NodoMsb* entrada = lista->GetElemento(i);
        if (!entrada || CreaEntrada(e, *entrada) != 0) return 1;
    }
    cargado = true;
    return 0;
}

bool GuionInterludio::Paso() {
    // Entries whose tick has come, or passed (an entry out of order), start now.
    while (!pendientes.empty() && pendientes.front()->tick <= tick) {
        // The entry is moved out first, so the erase only removes an empty pointer.
        enCurso.push_back(std::move(pendientes.front()));
        pendientes.erase(pendientes.begin());
    }
    // The index stays put after an erase, because the next entry has slid into that place.
    for (size_t i = 0; i < enCurso.size();) {
        if (enCurso[i]->Ejecuta())
            enCurso.erase(enCurso.begin() + std::ptrdiff_t(i));
        else
            i++;
    }
    // Stops at the top of the range instead of overflowing. The count rises after the entries ran,
    // so an entry with tick 0 starts on the first step.
    if (tick < INT32_MAX) tick++;
    // True as soon as nothing waits or runs, which is the very step in which the last entry starts
    // its sequence. Only the front entry is compared with the tick: in the order 0, 50, 10 the
    // third waits for the second and starts at 50 as well.
    return pendientes.empty() && enCurso.empty();
}

void GuionInterludio::Libera() {
    pendientes.clear();
    enCurso.clear();
    tick = 0;
    cargado = false;
}

// ---- scene ----

EscenaInterludio::EscenaInterludio() = default;
EscenaInterludio::~EscenaInterludio() { Vacia(); }

// With duplicate names the first character in the list is the one found.
PersonajeInterludio* EscenaInterludio::FindPersonaje(const char* nombre) const {
    if (!nombre) return nullptr;
    for (const auto& p : personajes)
        if (p->nombre == nombre) return p.get();
    return nullptr;
}

int EscenaInterludio::Load(const char* nombre, const int32_t* posicion, int32_t rellena) {
    if (cargada) Stop();
    // Emptied before any check, so each early return leaves a scene with no characters and no
    // entries.
    Vacia();
    x = posicion ? std::clamp(posicion[0], -kMaxPixeles, kMaxPixeles) : 0;
    y = posicion ? std::clamp(posicion[1], -kMaxPixeles, kMaxPixeles) : 0;
    rellenaFuera = rellena != 0;
    colorFuera = 0;
    if (!IsNombreRutaSeguro(nombre, kMaxNombreInterludio) || !g_ParserMsb) return 1;
    const std::string ruta = std::string(kCarpetaInterludios) + nombre;
    DocumentoMsb* doc = g_ParserMsb->LoadFichero(ruta.c_str(), nullptr);
    if (!doc) return 1;
    const int r = LoadDocumento(doc->GetRaiz());
    // The document can go now because the scene keeps copies of the names and numbers, not its
    // nodes.
    g_ParserMsb->FreeDocumento(doc);
    // A scene that failed keeps nothing: its first step finds its lists empty.
    if (r != 0) Vacia();
    return r;
}

// Returns non-zero at the first missing or bad part, and the caller then empties what was already
// built. cargada becomes true only at the very end, so a half-built scene is never drawn by the
// command.
int EscenaInterludio::LoadDocumento(const NodoMsb* raiz) {
    cargada = false;
    if (!raiz) return 1;
    const std::string grl = TextoNodo(raiz->FindTag("GRL_LIB"));
    if (grl.empty() || !IsNombreRutaSeguro(grl.c_str(), kMaxNombreInterludio)) return 1;
    libreria = std::make_unique<GELibreriaGrafica>();
    if (libreria->Carga((std::string(kCarpetaInterludios) + grl).c_str()) != 0 ||
        (libreria->GetNumImagenes() == 0 && libreria->GetNumPaletas() == 0))
        return 1;
    const NodoMsb* ventana = raiz->FindTag("VENTANA");
    if (!ventana) return 1;
    ancho = std::clamp(ventana->GetIntTag("ANCHO", 0), -kMaxPixeles, kMaxPixeles);
    alto = std::clamp(ventana->GetIntTag("ALTO", 0), -kMaxPixeles, kMaxPixeles);
    if (ancho == 0 || alto == 0) return 1;
    if (const NodoMsb* f = ventana->FindTag("BITMAP_FONDO")) {
        // Points into the library and must not outlive it. A background that is named but not
        // found is an error, while leaving the tag out is allowed.
        fondo = libreria->GetBitmap(TextoNodo(f).c_str());
        if (!fondo) return 1;
    }
    const NodoMsb* elementos = raiz->FindTag("ELEMENTOS");
    const NodoMsb* lista = elementos ? elementos->FindTag("PERSONAJES") : nullptr;
    if (!lista || lista->GetNumElementos() < 1) return 1;
    for (int32_t i = 0; i < lista->GetNumElementos(); i++) {
        const NodoMsb* p = lista->GetElemento(i);
        if (!p || CreaPersonaje(*p) != 0) return 1;
    }
    const NodoMsb* script = raiz->FindTag("SCRIPT");
    // Comes after the characters, because each entry looks up its character by name.
    if (!script || guion.Load(this, script) != 0) return 1;
    cargada = true;
    return 0;
}

int EscenaInterludio::CreaPersonaje(const NodoMsb& n) {
    // Joins the scene's list only when complete; on an early return the unique_ptr destroys the
    // unfinished character.
    auto p = std::make_unique<PersonajeInterludio>();
    p->objeto = std::make_unique<GEObjetoAnimCache>();
    if (p->objeto->Init() != 0) return 1;
    const NodoMsb* token = n.FindTag("TOKEN");
    const NodoMsb* abi = n.FindTag("ABI");
    const NodoMsb* angulo = n.FindTag("ANGULO");
    if (!token || !abi || !angulo) return 1;
    char nombre[52];
    token->CopyCadena(nombre, sizeof nombre);
    p->nombre = nombre;
    GEBibliotecaModelos* modelos = g_Mundo ? g_Mundo->GetBibliotecaModelos() : nullptr;
    p->animacion.reset(modelos ? modelos->GetAnimacion(TextoNodo(abi).c_str()) : nullptr);
    // A character without an animation fails the load, also when no world exists to supply the
    // models.
    if (!p->animacion) return 1;
    n.GetPuntoTag("POS_BASE", p->x, p->y, 0.0f, 0.0f);
    angulo->GetAngulo(p->angulo);
    p->loop = false;
    personajes.push_back(std::move(p));
    return 0;
}

bool EscenaInterludio::Update() {
    for (const auto& p : personajes) {
        if (!p->animacion) continue;
        p->objeto->SetModelo(p->animacion.get());
        // Advances one frame unit per step, so the speed follows the number of updates, not the
        // drawing.
        p->animacion->AvanzaDelta(1.0f);
        const GEParametrosDibujo3D& d = p->animacion->params;
        // A looped sequence is sent back once it reaches its last frame: with 30 frames that is
        // from frame1 29 on. Without a track it is sent back on every step.
        if (p->loop && (!d.pistas1 || d.frame1 >= d.numFrames1 - 1.0f)) p->animacion->Avanza(0.0f);
    }
    // The timetable runs after the animations, so a sequence started in this step advances for the
    // first time in the next one.
    return guion.Paso();
}

void EscenaInterludio::Draw(GEAreaDibujo& area) {
    const GERectangulo r{x, y, ancho, alto};
    // The outside is filled on the full area, before the sub-area limits drawing to the window.
    if (rellenaFuera) area.FillFuera(r, colorFuera, DIBUJO_NORMAL);
    GEAreaDibujo ventana;
    // From here on coordinates count from the window's corner, which is why the background goes to
    // 0, 0.
    if (ventana.InitSubArea(area, r) != 0) return;
    if (fondo)
        ventana.DrawBitmap(0, 0, fondo);
    else
        ventana.FillRect({0, 0, ancho, alto}, 0, DIBUJO_NORMAL);
    DrawPersonajes(ventana);
}

void EscenaInterludio::DrawPersonajes(GEAreaDibujo& area) {
    // Seen straight on, without a turn or an offset (screen x = x, screen y = -z): each character's
    // feet stand on its base position, a point of the window.
    GEProyeccion proyeccion;
    proyeccion.Init(0, 0, Vec3{0.0f, 0.0f, 0.0f});
    VistaDibujo vista;
    vista.giro = 0;
    vista.inclinacion = 0;
    vista.proyeccion = &proyeccion;
    const ZoomPar zoom{0, 1.0f, 1.0f};
    const int32_t sello = g_SupraInterfaz ? g_SupraInterfaz->GetContadorDibujo() : 0;
    // The window's corner is the projection's origin.
    const Vec2 origen{0.0f, 0.0f};
    for (const auto& p : personajes) {
        if (!p->animacion || !p->objeto) continue;
        p->objeto->SetModelo(p->animacion.get());
        // The minus sign cancels the one in the projection: a base of (100, 200) becomes z = -200
        // and lands on screen y 200.
        const Vec3 posicion{p->x, 0.0f, -p->y};
        // The view has to be prepared before the two draw calls, which use the same view and
        // origin.
        p->objeto->PreparaVista(0, vista, &posicion, p->angulo, &zoom, sello);
        p->objeto->Dibuja(area, 0, vista, &origen, 0, 0);
        p->objeto->DibujaMascara(area, 0, vista, &origen, nullptr);
    }
}

// Drops the library together with the background that points into it, and the characters together
// with the entries that point at them. Size and cargada are left alone; Stop resets those.
void EscenaInterludio::Vacia() {
    libreria.reset();
    fondo = nullptr;
    personajes.clear();
    guion.Libera();
}

void EscenaInterludio::Stop() {
    Vacia();
    cargada = false;
    ancho = alto = 0;
}

// ---- STARTINTERLUDIO ----

CBInterludio::CBInterludio() : ComandoEnCurso(22) {}
CBInterludio::~CBInterludio() = default;

int CBInterludio::LeeTags(const NodoMsb& p) {
    escena = std::make_unique<EscenaInterludio>();
    fichero = TextoNodo(p.FindTag("FILE"));
    rellenaFondo = p.GetBoolTag("FILLFONDO", false);
    const NodoMsb* pos = p.FindTag("POSVENTANA");
    if (fichero.empty() || !pos || pos->GetNumElementos() != 2) {
        // A failed read leaves no scene, and Comienza uses the scene without a test, so the
        // command may start only after a successful read.
        escena.reset();
        return 1;
    }
    posicion[0] = pos->GetElemento(0)->GetInt();
    posicion[1] = pos->GetElemento(1)->GetInt();
    return 0;
}

void CBInterludio::Comienza() {
    // The result is not needed: a failed load leaves an empty timetable, so the first Update
    // returns true and the command ends.
    escena->Load(fichero.c_str(), posicion, rellenaFondo ? 1 : 0);
    reproductor->AddEnCurso(this);
}

void CBInterludio::Actualiza() {
    if (escena->Update()) terminando = true;
}

void CBInterludio::DrawEnCurso(GEAreaDibujo& area) {
    // After a failed load the command is still in its channel until its next update, and must draw
    // nothing in between.
    if (escena->cargada) escena->Draw(area);
}

// Needs the scene to exist, so it has to run before Libera destroys it.
void CBInterludio::AlQuitar() { escena->Stop(); }

void CBInterludio::Libera() {
    escena.reset();
    ComandoEnCurso::Libera();
}
