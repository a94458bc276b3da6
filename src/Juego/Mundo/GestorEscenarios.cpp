// The scenario manager: reading the lists, the loader's tile files, the colour transformations and
// the keeping and dropping of 3D backgrounds per drawn frame.
#include "Juego/Mundo/GestorEscenarios.h"

#include "EngineGrafico/GECargadorDinamico.h"
#include "EngineGrafico/GEEscena.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/AvisosVisores.h"
#include "Juego/Mundo/EnlaceEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "LibreriaGrafica/GETransformacionColor.h"
#include "utils/GestorFicheros.h"
#include "utils/NodoMsb.h"
#include "utils/Opciones.h"
#include "utils/TextoSinCaso.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Holds the scenario table from Load to Libera and decides on each drawn frame which 3D
// backgrounds stay in memory. Load creates the colour transformations and the tile loader first,
// because registering tile files uses both. For a frame, InicioDibujo fills the visible list,
// PreparaDibujo unloads, holds and loads backgrounds, and TerminaDibujo lowers the seen flags.
// Registered characters keep backgrounds loaded through hold counts. These three transformations
// are shared by all managers, so a new Load replaces them for everyone.
GETransformacionColor g_Oscurecer, g_Modo, g_Tercera;

// Fills curve i with n points, which must fit in the curve's puntos. canales is a bit mask: the
// callers use 1, 2 and 4 for single channels and 7 for the three together. A curve that does not
// exist is skipped.
void Curva(GETransformacionColor& t, int32_t i, uint8_t canales, const uint8_t* xs, const uint8_t* ys, int n) {
    GEGradiente* g = t.GetCurva(i);
    if (!g) return;
    g->canales = canales;
    g->numPuntos = n;
    for (int k = 0; k < n; k++) g->puntos[k][0] = xs[k], g->puntos[k][1] = ys[k];
}

// A row passed through the darkening curve.
void Oscurece(const uint8_t* ys, uint8_t* out, int n) {
    // Needs curve 0 of g_Oscurecer filled beforehand; without that curve the values are copied
    // unchanged.
    const GEGradiente* g = g_Oscurecer.GetCurva(0);
    for (int k = 0; k < n; k++) out[k] = g ? uint8_t(int32_t(g->GetValor(float(ys[k])))) : ys[k];
}

} // namespace

GETransformacionColor* GetTransformacionOscurecer() { return &g_Oscurecer; }
GETransformacionColor* GetTransformacionModo() { return &g_Modo; }
GETransformacionColor* GetTransformacionTercera() { return &g_Tercera; }

void LiberaTransformacionesEscenarios() {
    g_Oscurecer.Libera();
    g_Modo.Libera();
    g_Tercera.Libera();
}

// Rebuilds the shared transformations for a visual mode. The darkening curve is made in each mode
// and comes first, since the later branches pass values through it. In normal mode g_Modo stays
// empty and g_Tercera is the darkening curve alone.
void CreaTransformacionesEscenarios(int32_t modo) {
    LiberaTransformacionesEscenarios();
    static const uint8_t x5[5] = {0, 64, 128, 192, 255}, x6[6] = {0, 17, 64, 128, 192, 255};
    static const uint8_t oscuro[5] = {0, 30, 62, 96, 144};
    static const uint8_t mascaras[4] = {1, 2, 4, 7};
    g_Oscurecer.Crea(1, GETransformacionColor::TIPO_CURVAS);
    Curva(g_Oscurecer, 0, 7, x5, oscuro, 5);
    if (modo == Escenario::MODO_NORMAL) {
        g_Tercera.Crea(1, GETransformacionColor::TIPO_CURVAS);
        Curva(g_Tercera, 0, 7, x5, oscuro, 5);
    } else if (modo == Escenario::MODO_NOCHE) {
        static const uint8_t ys[4][5] = {
            {0, 49, 90, 118, 146}, {0, 50, 99, 146, 193}, {0, 100, 178, 217, 225}, {0, 24, 61, 114, 182}};
        g_Modo.Crea(4, GETransformacionColor::TIPO_CURVAS);
        g_Tercera.Crea(4, GETransformacionColor::TIPO_CURVAS);
        for (int i = 0; i < 4; i++) {
            Curva(g_Modo, i, mascaras[i], x5, ys[i], 5);
            uint8_t y[5];
            // Only the curve with mask 7 is darkened for g_Tercera; the three single-channel
            // curves keep the values they have in g_Modo.
            if (i == 3)
                Oscurece(ys[i], y, 5);
            else
                std::memcpy(y, ys[i], 5);
            Curva(g_Tercera, i, mascaras[i], x5, y, 5);
        }
    } else if (modo == Escenario::MODO_SEPIA) {
        static const uint8_t ys[4][6] = {{36, 47, 86, 138, 186, 238},
                                         {0, 14, 49, 106, 178, 255},
                                         {0, 0, 23, 67, 144, 244},
                                         {6, 24, 73, 144, 202, 244}};
        g_Modo.Crea(4, GETransformacionColor::TIPO_GRIS_CURVAS);
        g_Tercera.Crea(4, GETransformacionColor::TIPO_GRIS_CURVAS);
        for (int i = 0; i < 4; i++) {
            Curva(g_Modo, i, mascaras[i], x6, ys[i], 6);
            uint8_t y[5];
            if (i == 3)
                Oscurece(ys[i], y, 5);
            else
                std::memcpy(y, ys[i], 5);
            Curva(g_Tercera, i, mascaras[i], x6, y, 5);
        }
    } else if (modo == Escenario::MODO_COLORIZE) {
        const uint8_t* c = g_Mundo ? g_Mundo->colorColorize : nullptr;
        int32_t r = c ? c[0] : 0, g = c ? c[1] : 0, b = c ? c[2] : 0;
        // g_Modo takes the colour as the world gives it, and g_Tercera is built once g_Oscurecer
        // has been applied to it, so the order of these three calls matters. Without a world the
        // tint is 0, 0, 0.
        g_Modo.InitColor(uint8_t(r), uint8_t(g), uint8_t(b), GETransformacionColor::TIPO_TINTE_BLANCO);
        g_Oscurecer.Aplica(r, g, b, 1.0f);
        g_Tercera.InitColor(uint8_t(r), uint8_t(g), uint8_t(b), GETransformacionColor::TIPO_TINTE_BLANCO);
    }
}

GestorEscenarios::GestorEscenarios() = default;

GestorEscenarios::~GestorEscenarios() { Vacia(); }

int32_t GestorEscenarios::FramesRetencionOpcion() {
    return g_Opciones && g_Opciones->cargaDinamicaEscenarios3D != 0 ? kRetencionLarga : kRetencionCorta;
}

// Null in normal mode, when CreaTransformacionesEscenarios leaves g_Modo empty.
GETransformacionColor* GestorEscenarios::GetTransformacionModo() const {
    return modoVisual != Escenario::MODO_NORMAL ? &g_Modo : nullptr;
}

// Resets the table, the visible list and the options, but not the loader or the held characters,
// which Libera releases itself. refrescoObjetos starts at 1 so that the first PreparaDibujo
// updates the objects of the shown scenes.
void GestorEscenarios::LimpiaCampos() {
    escenarios.reset();
    numEscenarios = 0;
    visibles.clear();
    numVisibles = 0;
    refrescoObjetos = 1;
    directorio.clear();
    hayDirectorio = 0;
    ficherosDinamicos.clear();
    modoVisual = 0;
    framesRetencion = FramesRetencionOpcion();
}

void GestorEscenarios::CreaCargador() { cargador.reset(GECargadorDinamico::Crea()); }

// The names share one buffer cut into slots of kTamanoNombreDinamico bytes, scenario i starting at
// i times that size. A scenario without a tile file has a zeroed slot and so reads as an empty
// name.
const char* GestorEscenarios::GetFicheroDinamico(int32_t i) const {
    if (i < 0 || i >= numEscenarios || ficherosDinamicos.empty()) return "";
    return &ficherosDinamicos[size_t(i) * kTamanoNombreDinamico];
}

// A failure, including having no loader, is reported on stderr and nothing more, so Load carries
// on without those tiles.
void GestorEscenarios::RegistraFichero(int32_t i) {
    const char* n = GetFicheroDinamico(i);
    if (!*n) return;
    const std::string ruta = directorio + n;
    const bool ok = cargador && (g_GestorFicheros ? cargador->AddFicheroDatos(i, ruta.c_str(), GetTransformacionModo())
                                                  : cargador->AddFichero(i, ruta.c_str(), GetTransformacionModo()));
    if (!ok) std::fprintf(stderr, "Error al registrar el fichero '%s' en el gestor de carga dinamica de YUV\n", n);
}

// Links each scene to those of its additional scenarios. It runs after all records have loaded,
// because the other scene may belong to a later one.
void GestorEscenarios::CopiaAdicionales() {
    for (int32_t i = 0; i < numEscenarios; i++) {
        Escenario& e = escenarios[size_t(i)];
        if (!e.escena) continue;
        for (EscenarioAdicional& a : e.adicionales) {
            Escenario* otro = GetEscenario(a.escenario);
            if (!otro || otro == &e || !otro->escena) continue;
            // The record owns the link and the scene receives a plain pointer, so the link has to
            // outlive the scene's use of it. An existing link is reused.
            if (!a.enlace) a.enlace = std::make_unique<EnlaceEscenarios>(a.restriccion.get(), a.escenario);
            e.escena->AddEscenaEnlazada(otro->escena.get(), a.enlace.get());
        }
    }
}

// Reads both lists into one table, the second following the first. It returns 0, or 1 when there
// are no elements or a scenario fails to load; in both failures everything is released and the
// manager is left empty.
int GestorEscenarios::Load(const NodoMsb* lista, const NodoMsb* lista2, const char* dir, int32_t modo,
                           const NodoMsb* especiales) {
    if (iniciado) Libera();
    LimpiaCampos();
    directorio = dir ? dir : "";
    hayDirectorio = 1;
    modoVisual = modo;
    CreaTransformacionesEscenarios(modo);
    CreaCargador();

    const NodoMsb* listas[2] = {lista, lista2};
    int32_t n = 0;
    for (const NodoMsb* l : listas)
        if (l) n += std::max(l->GetNumElementos(), 0);
    if (n <= 0) {
        // Libera returns at once unless iniciado is set, and the loader and transformations
        // created above already need releasing.
        iniciado = 1;
        Libera();
        return 1;
    }
    escenarios = std::make_unique<Escenario[]>(size_t(n));
    numEscenarios = n;
    visibles.assign(size_t(n), EscenarioVisible());
    ficherosDinamicos.assign(size_t(n) * kTamanoNombreDinamico, 0);

    int32_t k = 0;
    // All names are set before any record loads, so FindEscenario can already find scenarios
    // further down the lists while the second pass runs.
    for (const NodoMsb* l : listas)
        for (int32_t i = 0; l && i < l->GetNumElementos(); i++)
            if (const NodoMsb* e = l->GetElemento(i)) {
                char nombre[256] = {};
                e->GetCadenaTag("NOMBRE", nombre, sizeof nombre, "Desconocido");
                escenarios[size_t(k++)].Init(nombre);
            }
    // Null elements were counted in n but take no record. With lists of 3 and 2 elements and one
    // of them null, 5 records are allocated and 4 are in use.
    numEscenarios = k;

    bool ok = true;
    k = 0;
    for (const NodoMsb* l : listas)
        for (int32_t i = 0; ok && l && i < l->GetNumElementos(); i++) {
            const NodoMsb* e = l->GetElemento(i);
            // Skips the same null elements as the naming pass, which keeps k on the record that
            // was given this element's name.
            if (!e) continue;
            Escenario& esc = escenarios[size_t(k)];
            const NodoMsb* especial = nullptr;
            // Stops at the first special entry with exactly this name; unlike FindEscenario, the
            // comparison takes case into account.
            for (int32_t j = 0; especiales && j < especiales->GetNumElementos() && !especial; j++) {
                const NodoMsb* s = especiales->GetElemento(j);
                char nm[256] = {};
                if (s) s->GetCadenaTag("NOMBRE", nm, sizeof nm, "");
                if (s && esc.nombre == nm) especial = s;
            }
            if (esc.Load(this, e, directorio.c_str(), k, especial) != 0) {
                ok = false;
                break;
            }
            char din[260] = {};
            // The night file has priority in night mode, and the common tag is read when it is
            // absent or empty.
            if (esc.modoVisual == Escenario::MODO_NOCHE) e->GetCadenaTag("CARGADINAMICA_NOCHE", din, sizeof din, "");
            if (!din[0]) e->GetCadenaTag("CARGADINAMICA", din, sizeof din, "");
            if (din[0]) {
                std::snprintf(&ficherosDinamicos[size_t(k) * kTamanoNombreDinamico], kTamanoNombreDinamico, "%s", din);
                RegistraFichero(k);
            }
            k++;
        }
    if (!ok) {
        iniciado = 1;
        Libera();
        return 1;
    }
    CopiaAdicionales();
    iniciado = 1;
    return 0;
}

// The loader goes before the transformations, since it was given a pointer to g_Modo with each
// registered file. The records are then destroyed while numEscenarios still tells how many there
// are. Calling it again does nothing, because iniciado is 0 by then.
void GestorEscenarios::Libera() {
    if (!iniciado) return;
    if (cargador) cargador->Libera();
    cargador.reset();
    LiberaTransformacionesEscenarios();
    for (int32_t i = 0; escenarios && i < numEscenarios; i++) escenarios[size_t(i)].Destruye();
    LimpiaCampos();
    // The hold records belong to this list, but the characters they point to do not. Deleting the
    // elements leaves the nodes intact for the walk, and Vacia then removes the nodes.
    for (NodoLista* n = retenidos.GetPrimerNodo(); n; n = retenidos.GetSiguiente(n))
        delete ListaEnlazada<BichoRetenido*>::GetElemento(n);
    retenidos.Vacia();
    iniciado = 0;
}

// Forces iniciado on so that Libera does its work even when no Load has completed, as the
// destructor needs.
void GestorEscenarios::Vacia() {
    iniciado = 1;
    Libera();
}

// Answers from the list filled by the last InicioDibujo, so it reflects that moment and not later
// changes of view.
bool GestorEscenarios::IsEnPantalla(int32_t escenario) const {
    const Escenario* e = GetEscenario(escenario);
    // Its own scene shown, or the scene that shows it as a linked scene.
    const GEEscena* enlazadora = e && e->escena ? e->escena->escenaEnlazadora : nullptr;
    for (int32_t i = 0; e && i < numVisibles && i < int32_t(visibles.size()); i++) {
        const Escenario* v = visibles[size_t(i)].escenario;
        if (v == e || (v && enlazadora && v->escena.get() == enlazadora)) return true;
    }
    return false;
}

// Ignores case, and the first of several equal names wins.
int32_t GestorEscenarios::FindEscenario(const char* nombre) const {
    if (!nombre) return -1;
    for (int32_t i = 0; escenarios && i < numEscenarios; i++)
        if (IgualTextoSinCaso(escenarios[size_t(i)].nombre.c_str(), nombre)) return i;
    return -1;
}

Escenario* GestorEscenarios::FindEscenarioRegistro(const char* nombre) const {
    return GetEscenario(FindEscenario(nombre));
}

// Returns null for any index outside the table, including the -1 of a failed search, so a lookup
// result can be passed in unchecked.
Escenario* GestorEscenarios::GetEscenario(int32_t i) const {
    return escenarios && i >= 0 && i < numEscenarios ? &escenarios[size_t(i)] : nullptr;
}

void GestorEscenarios::Actualiza() {
    // Read again on each update, so a changed option takes effect without reloading the scenarios.
    framesRetencion = FramesRetencionOpcion();
    for (int32_t i = 0; i < numEscenarios; i++)
        if (escenarios[size_t(i)].escena) escenarios[size_t(i)].escena->Update();
}

void GestorEscenarios::InicioDibujo() {
    bool volumenes = g_Opciones && (g_Opciones->cargaDinamicaMasksVol || g_Opciones->gestionDinamicaVolsComp);
    for (int32_t i = 0; i < numEscenarios; i++) {
        Escenario& e = escenarios[size_t(i)];
        e.estadoGraficos[Escenario::GR_VISTO2] = 0;
        if (volumenes) e.mascaraVolumenes = 0;
    }
    numVisibles = 0;
    // The count reported by the source is clamped to the vector it was given: with 5 entries, a 9
    // becomes 5 and a -1 becomes 0. Without a source nothing is visible.
    if (fuenteVisibles && !visibles.empty())
        numVisibles = std::clamp(fuenteVisibles->LlenaVisibles(*this, visibles.data(), int32_t(visibles.size())), 0,
                                 int32_t(visibles.size()));
}

// Refreshes the visible list while leaving the GR_VISTO flags as they were. They are saved and put
// back because PreparaDibujo relies on them to delay unloading.
void GestorEscenarios::ActualizaVisibles() {
    thread_local std::vector<uint8_t> vistos; // kept between ticks
    vistos.assign(size_t(std::max(numEscenarios, 0)), 0);
    for (int32_t i = 0; i < numEscenarios; i++)
        vistos[size_t(i)] = escenarios[size_t(i)].estadoGraficos[Escenario::GR_VISTO];
    InicioDibujo();
    for (int32_t i = 0; i < numEscenarios; i++)
        escenarios[size_t(i)].estadoGraficos[Escenario::GR_VISTO] = vistos[size_t(i)];
}

namespace {

// The entity that carries or holds a character: the vehicle it rides, the one towing it, the one
// whose contents hold it, or its carrier as a passenger; null when it goes on its own.
const Bicho* PortadorRetenido(const Bicho& b) {
    // The order is a priority: a character with several of these links set is reported with the
    // first that is not null.
    for (const Bicho* p : {b.dentroDe, b.remolcador, b.contenedor, b.portador})
        if (p) return p;
    return nullptr;
}

} // namespace

// Moves one hold from the scenario in retenido to nuevo, where -1 stands for none. An unchanged
// index returns at once, otherwise the count would grow with each frame.
void GestorEscenarios::CambiaRetencion(int32_t& retenido, int32_t nuevo) {
    if (nuevo == retenido) return;
    if (Escenario* s = GetEscenario(nuevo)) {
        // A scenario waiting to be unloaded is taken off that wait before it is held again.
        s->estadoGraficos[Escenario::GR_DESCARGA_PENDIENTE] = 0;
        s->CargaFondo3DSiFalta();
        s->retenciones++;
    }
    if (Escenario* p = GetEscenario(retenido)) {
        if (--p->retenciones <= 0) {
            p->retenciones = 0;
            if (p->tipo == Escenario::TIPO_3D) {
                // Losing the last hold does not unload the background; it starts a wait of
                // framesRetencion frames that PreparaDibujo counts down, so a quick return finds
                // it still loaded.
                p->estadoGraficos[Escenario::GR_DESCARGA_PENDIENTE] = 1;
                p->contadorRetencion = framesRetencion;
            }
        }
    }
    retenido = nuevo;
}

void GestorEscenarios::PreparaDibujo() {
    if (numEscenarios <= 0) return;
    for (int32_t i = 0; i < numEscenarios; i++) {
        Escenario& e = escenarios[size_t(i)];
        // Only loaded backgrounds that are waiting to go and were not seen count down. A counter
        // of 3 goes 2, 1, 0 over three calls, and the third unloads.
        if (!e.estadoGraficos[Escenario::GR_DESCARGA_PENDIENTE] || !e.estadoGraficos[Escenario::GR_CARGADO] ||
            e.estadoGraficos[Escenario::GR_VISTO])
            continue;
        if (e.contadorRetencion > 0) e.contadorRetencion--;
        if (e.contadorRetencion == 0 && e.tipo == Escenario::TIPO_3D) e.DescargaFondo3D();
    }
    if (!g_Opciones || g_Opciones->bichosFijaEscenarios3DEnMem)
        for (NodoLista* n = retenidos.GetPrimerNodo(); n; n = retenidos.GetSiguiente(n)) {
            BichoRetenido* r = ListaEnlazada<BichoRetenido*>::GetElemento(n);
            if (!r || !r->bicho) continue;
            // Each character may hold two backgrounds, its own scenario's and that of whatever
            // carries it. Losing the carrier passes -1 and so lets the second hold go.
            CambiaRetencion(r->escenario, r->bicho->escenario);
            const Bicho* portador = PortadorRetenido(*r->bicho);
            CambiaRetencion(r->escenarioPortador, portador ? portador->escenario : -1);
        }
    for (int32_t i = 0; i < numVisibles; i++) {
        EscenarioVisible& v = visibles[size_t(i)];
        if (v.salta || !v.escenario) continue;
        v.escenario->CargaFondo3DSiFalta();
        // Being shown restarts the wait, so a background with an unload pending does not go while
        // its scenario keeps appearing.
        v.escenario->contadorRetencion = framesRetencion;
    }
    for (int32_t i = 0; i < numVisibles; i++) {
        Escenario* e = visibles[size_t(i)].escenario;
        if (!e || !e->escena) continue;
        // The flag is read for each visible scene and lowered only after the loop, so they all get
        // the same update.
        if (refrescoObjetos) e->escena->UpdateObjetos();
    }
    refrescoObjetos = 0;
    // Views that share a viewpoint share a slot, across the shown scenes.
    GEPuntoVista* huecos[GEEscena::kMaxHuecos] = {};
    unsigned numHuecos = 0;
    for (int32_t i = 0; i < numVisibles; i++)
        if (Escenario* e = visibles[size_t(i)].escenario; e && e->escena) e->escena->PreparaDibujo(huecos, &numHuecos);
    if (cargador) cargador->Update(0);
}

void GestorEscenarios::TerminaDibujo() {
    for (int32_t i = 0; i < numVisibles; i++) {
        Escenario* e = visibles[size_t(i)].escenario;
        if (!e) continue;
        if (e->escena) e->escena->AvanzaObjetos();
        // Lowered once the frame is drawn, so that a scenario absent from the next one can begin
        // its countdown in PreparaDibujo.
        e->estadoGraficos[Escenario::GR_VISTO] = 0;
    }
}

// A character already registered is ignored, as a second record would hold its scenarios twice.
// Both indices start at -1, so the first PreparaDibujo takes holds without releasing any. If the
// list refuses the record, nobody else owns it and it is deleted here.
void GestorEscenarios::RegistraBicho(Bicho* b) {
    if (!b) return;
    for (NodoLista* n = retenidos.GetPrimerNodo(); n; n = retenidos.GetSiguiente(n))
        if (ListaEnlazada<BichoRetenido*>::GetElemento(n)->bicho == b) return;
    auto* r = new BichoRetenido{b, -1, -1};
    if (!retenidos.Add(r)) delete r;
}

// Applies a colour change to the tiles, the water and the meshes of one scenario, then asks for a
// redraw. The water is reloaded unless the change is listed in cambiosNoAfectanAgua. The loader is
// told before the record is looked up, so it gets the change even when the index has no record.
void GestorEscenarios::AplicaCambioColor(int32_t escenario, int32_t cambio) {
    if (cargador) cargador->AplicaSustitucion(escenario, uint32_t(cambio));
    Escenario* e = GetEscenario(escenario);
    if (!e) return;
    if (e->escena) {
        bool neutro = std::find(e->cambiosNoAfectanAgua.begin(), e->cambiosNoAfectanAgua.end(), cambio) !=
                      e->cambiosNoAfectanAgua.end();
        if (!neutro) e->escena->CargaAgua(true);
        e->PasaMallasAEscena();
        // Only the first changes are kept for a restore.
        if (e->numCambiosAplicados < Escenario::kMaxCambiosColor)
            e->cambiosAplicados[e->numCambiosAplicados++] = cambio;
    }
    if (AvisosVisores* a = GetAvisosVisores()) a->MarcaRedibujo(escenario);
}

int32_t GestorEscenarios::GetDestinoBuceo(int32_t i) const {
    const Escenario* e = GetEscenario(i);
    return e ? e->destinoBuceo : -1;
}

int32_t GestorEscenarios::GetDestinoSalidaBuceo(int32_t i) const {
    const Escenario* e = GetEscenario(i);
    return e ? e->destinoSalidaBuceo : -1;
}

int32_t GestorEscenarios::GetNumZonasBuceo(int32_t i) const {
    const Escenario* e = GetEscenario(i);
    return e ? int32_t(e->zonasBuceo.size()) : 0;
}

// Gives -1 without a scenario but 0 for an n out of range, so callers should bound n with
// GetNumZonasBuceo and not rely on the result to detect the end.
int32_t GestorEscenarios::GetZonaBuceo(int32_t i, int32_t n) const {
    const Escenario* e = GetEscenario(i);
    if (!e) return -1;
    return n >= 0 && n < int32_t(e->zonasBuceo.size()) ? e->zonasBuceo[size_t(n)].zona : 0;
}

int32_t GestorEscenarios::GetDestinoZonaBuceo(int32_t i, int32_t n) const {
    const Escenario* e = GetEscenario(i);
    return e && n >= 0 && n < int32_t(e->zonasBuceo.size()) ? e->zonasBuceo[size_t(n)].destino : 0;
}

namespace {
// Held but not owned: whoever calls SetAvisosVisores keeps the object alive and passes null to
// detach it. AplicaCambioColor skips the notice when it is null.
AvisosVisores* g_avisosVisores = nullptr;
} // namespace

void SetAvisosVisores(AvisosVisores* avisos) { g_avisosVisores = avisos; }
AvisosVisores* GetAvisosVisores() { return g_avisosVisores; }
