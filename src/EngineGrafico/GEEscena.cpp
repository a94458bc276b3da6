// Scenes.
#include "EngineGrafico/GEEscena.h"

#include "EngineGrafico/GEImagenFondo.h"
#include "EngineGrafico/GELuzEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEPuntoVista.h"
#include "EngineGrafico/GEVista.h"
#include "EngineGrafico/GEVolumenObjeto.h"
#include "EngineGrafico/ServiciosEscena.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "LibreriaGrafica/GEPaleta.h"
#include "Sonido/AmbienteTormenta.h"
#include "utils/Memoria.h"
#include "utils/Opciones.h"
#include "utils/OpcionesLinea.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr const char* kLibreriaPaletasAgua = "PALETASNOCHEAGUA.GRL";
constexpr const char* kSufijoAguaSustituta = "_SUST.H2O";

// The copy comes from AllocMemoria, so it must go back through FreeMemoria, as LimpiaCampos does.
// A null text gives null, and so does a failed allocation: callers can't tell the two apart.
char* CopiaTexto(const char* t) {
    if (!t) return nullptr;
    size_t n = std::strlen(t) + 1;
    auto* c = static_cast<char*>(AllocMemoria(n));
    if (c) std::memcpy(c, t, n);
    return c;
}

// Degrees to a binary angle, truncated: the product comes first so whole degrees stay exact.
uint32_t AnguloCamara(double grados) {
    // A full turn is 2^32, so 90 degrees give 90 * 4294967296 / 360 = 1073741824 (0x40000000).
    // fmod drops whole turns, and the step through int64_t lets a negative angle wrap: -90 becomes
    // 0xC0000000, the same as 270. Casting a negative double straight to uint32_t would be
    // undefined.
    double v = std::trunc(std::fmod(grados * 4294967296.0 / 360.0, 4294967296.0));
    return uint32_t(int64_t(v));
}

// The five kind lists, for the per-tick walks.
constexpr int kListasTipo[] = {GEEscena::LISTA_TIPO0, GEEscena::LISTA_TIPO1, GEEscena::LISTA_TIPO2,
                               GEEscena::LISTA_TIPO3, GEEscena::LISTA_TIPO4};

} // namespace

GEEscena::GEEscena() = default;

GEEscena::~GEEscena() { LiberaTodo(); }

// Besides resetting values it frees the two buffers the scene owns, fichero and paletaAguaNoche,
// and nulls them so that a second call is harmless. Lists, cameras, viewpoints and estado are left
// alone; LiberaTodo deals with those.
void GEEscena::LimpiaCampos() {
    transformacion = nullptr;
    colorFondo = 0;
    ambiente = nullptr;
    nieve = lluvia = 0;
    puntoVistaExtra = 0;
    tormenta = 0;
    tiempoTormenta = 0.0f;
    aguaSustituta = 0;
    FreeMemoria(fichero);
    fichero = nullptr;
    FreeMemoria(paletaAguaNoche);
    paletaAguaNoche = nullptr;
    escenaEnlazadora = nullptr;
}

// Each object is unlinked before it is deleted, so the list never holds a pointer to a dead object
// while a destructor runs.
void GEEscena::BorraLista(ListaEnlazada<GEObjeto3D*>& l) {
    GEObjeto3D* o = nullptr;
    while (l.PopPrimero(&o)) delete o;
}

// Does nothing on a scene that never became ready. A load that failed halfway has no ESTADO_LISTA
// yet, which is why Carga's error path and the destructor call LiberaTodo directly.
void GEEscena::Libera() {
    if (IsLista()) LiberaTodo();
}

void GEEscena::LiberaTodo() {
    LimpiaCampos();
    cargador = nullptr;
    agua.Libera();
    objetosFondo.Libera();
    bloques.Libera();
    superbitmaps.Libera();
    // List A is left out on purpose: it is emptied only after the lights are deleted, further
    // down.
    for (int l : {LISTA_B, LISTA_TIPO0, LISTA_TIPO1, LISTA_TIPO2, LISTA_TIPO3, LISTA_TIPO4}) BorraLista(listas[l]);
    GEVista* v = nullptr;
    while (vistas.PopPrimero(&v)) {
        v->Libera();
        delete v;
    }
    GELuzEscena* luz = nullptr;
    while (luces.PopPrimero(&luz)) delete luz;
    // What the lights left in list A has no other owner.
    BorraLista(listas[LISTA_A]);
    lector.Libera();
    lector.escena = nullptr;
    // Only the link records are deleted. The linked scenes and their EnlaceEscenarios belong to
    // others.
    EscenaEnlazada* e = nullptr;
    while (enlazadas.PopPrimero(&e)) delete e;
    // Must run while estado still holds the scene's kind, because it reads GetTipo() to decide
    // whether to clear numPuntosVista. For a camera scene it keeps the count, so the count is
    // zeroed separately below.
    LiberaPuntosVista();
    delete[] camaras;
    camaras = nullptr;
    fondo3D.Libera();
    numPuntosVista = 0;
    valorFichero = 1;
    estado = 0;
}

// Returns 0 or the reader's error code, and after an error the scene is left empty. The night
// water palette and the preloading of viewpoints are optional: when they fail the load still
// succeeds.
int GEEscena::Carga(const char* datos, int32_t idEscena, const char* fich, const char* paleta, const char* datos2,
                    GECargadorDinamico* c, int nivel) {
    Libera();
    LimpiaCampos();
    id = idEscena;
    fichero = CopiaTexto(fich);

    if (paleta && *paleta) {
        GELibreriaGrafica* lib = GetLibreriaEscena(kLibreriaPaletasAgua);
        GEPaleta* p = lib ? lib->GetPaleta(paleta) : nullptr;
        // The palette is reduced to a single row, computed at full strength (1.0 for each factor)
        // in RGB565. If the library, the palette or the row is not available, paletaAguaNoche
        // stays null.
        if (p && p->SetNumFilas(1) == 0) {
            p->CalculaFila(FormatoRGB565, 1.0f, 1.0f, 1.0f, 0);
            // The water reads any of 256 colours: a shorter palette leaves the rest black.
            const size_t colores = size_t(std::clamp(p->numColores, 0, 256));
            paletaAguaNoche = static_cast<uint16_t*>(AllocMemoria(256 * 2));
            if (paletaAguaNoche) {
                // The buffer is 256 entries of 2 bytes. With a 64-colour palette, 128 bytes are
                // copied and the other 384 stay zero; a palette above 256 colours was cut by the
                // clamp, so the copy can't run past the end.
                std::memset(paletaAguaNoche, 0, 256 * 2);
                std::memcpy(paletaAguaNoche, p->GetFilaDirecta(0), colores * 2);
            }
        }
    }

    objetosFondo.Init();
    camaras = nullptr;
    int r = lector.Lee(this, datos, fich, datos2);
    if (r == 0) r = lector.CreaPuntosVista();
    cargador = c;
    if (r != 0) {
        LiberaTodo();
        return r;
    }

    uint32_t n = numPuntosVista;
    // Progress is split into n + 1 shares, the first for the description just read. With 4
    // viewpoints it reports 20 here, then 40, 60, 80 and 100 from the loop: (100 * 0 + 200) / 5 =
    // 40 up to (100 * 3 + 200) / 5 = 100.
    NotificaProgresoEscena(int(100 / (n + 1)));
    // From here on GetPuntoVista and the other accessors that test IsLista() answer; before this
    // they return null or -1.
    estado = ESTADO_LISTA | TIPO_PUNTOS_VISTA;
    if (!(g_OpcionesLinea && g_OpcionesLinea->Existe("NoPreloadCam"))) {
        // Masks are loaded up front only for a nonzero nivel and when the option to load them
        // dynamically is off. Without an options object they are loaded.
        bool conMascaras = nivel != 0 && !(g_Opciones && g_Opciones->cargaDinamicaMasksVol);
        for (uint32_t i = 0; i < n; i++) {
            if (lector.CargaPuntoVista(int(i), conMascaras) == 0) MarcaCargado(int(i));
            NotificaProgresoEscena(int((100 * i + 200) / (n + 1)));
        }
    }
    return 0;
}

// Builds a scene of cameras over the shared fondo3D, with no scene file. Returns 0, or 1 when the
// object background or the camera array can't be created; estado is set last, so a failed scene is
// not ready.
int GEEscena::CreaVacia(int32_t idEscena, uint32_t n) {
    Libera();
    LimpiaCampos();
    id = idEscena;
    cargador = nullptr;
    if (objetosFondo.Init() != 0) return 1;
    if (n > 0) {
        camaras = new (std::nothrow) GECamara[n];
        if (!camaras) return 1;
    }
    for (uint32_t i = 0; i < n; i++) {
        camaras[i].SetDatos(&fondo3D);
        // Camera 0 stands apart at ANGULO_90; the others share ANGULO_40 and are spread evenly
        // over the full turn. With n = 9 the step is 360 / 8 = 45 degrees: camera 1 at 0, camera 2
        // at 45, camera 8 at 315. Treating 0 separately also keeps n = 1 from dividing by zero.
        if (i == 0)
            camaras[i].SetAngulos(0, ANGULO_90, Vec2{});
        else
            camaras[i].SetAngulos(AnguloCamara(double(i - 1) * 360.0 / double(n - 1)), ANGULO_40, Vec2{});
    }
    // In a camera scene this field counts cameras; GetCamara and InvalidaCamaras use it as their
    // bound.
    numPuntosVista = n;
    numVolumenes = 0;
    volumenes = nullptr;
    estado = ESTADO_LISTA | TIPO_CAMARAS;
    return 0;
}

// The new transformation is stored in both cases. Null comes back when the open water has
// recalculated its palettes with it; otherwise the caller gets t back.
GETransformacionColor* GEEscena::SetTransformacionColor(GETransformacionColor* t, bool recalcula) {
    transformacion = t;
    if (recalcula && agua.IsAbierta()) {
        agua.RecalculaPaletas(t);
        return nullptr;
    }
    return t;
}

int GEEscena::CargaFondo(const char* f) {
    // A background already loaded wins whatever name is passed. To change it, LiberaFondo must
    // have released the old one first.
    if (fondo3D.IsCargado()) return 0;
    return fondo3D.Carga(f, transformacion, 1.0f);
}

void GEEscena::LiberaFondo() {
    // Views draw from this background, so it stays loaded until the last one has been removed.
    if (vistas.IsVacia()) fondo3D.Libera();
}

// With false only the flag is recorded, here and in the reader, and the water already open is
// kept. With true the substitute file is opened and the viewpoints are refreshed.
void GEEscena::CargaAgua(bool sustituta) {
    aguaSustituta = sustituta ? 1 : 0;
    lector.alternativa = aguaSustituta;
    if (!sustituta) return;
    // The name is cut at its last dot and the suffix added, so "X.ABC" leads to "X_SUST.H2O". A
    // name without a dot opens nothing, but the viewpoints are still refreshed.
    const char* punto = fichero ? std::strrchr(fichero, '.') : nullptr;
    if (punto) {
        std::string nombre(fichero, size_t(punto - fichero));
        nombre += kSufijoAguaSustituta;
        // The tick count is carried across Abre, so the water goes on from the same moment
        // whatever opening does to the counter.
        uint32_t cuenta = agua.ticks;
        agua.Abre(nombre.c_str());
        agua.ticks = cuenta;
    }
    lector.RefrescaPuntosVista();
}

// The snow and rain flags are only raised here. Passing null or another kind leaves earlier ones
// set until LimpiaCampos clears them.
void GEEscena::SetAmbienteTormenta(AmbienteTormenta* a) {
    ambiente = a;
    if (!a) return;
    if (a->tipo == AmbienteTormenta::TIPO_NIEVE) nieve = 1;
    if (a->tipo == AmbienteTormenta::TIPO_LLUVIA) lluvia = 1;
}

// The result points into the scene's array, so it is valid only until CreaPuntosVista or
// LiberaPuntosVista replaces or frees it.
GEPuntoVista* GEEscena::GetPuntoVista(int i) const {
    if (!IsLista() || !puntosVista || i < 0 || uint32_t(i) >= numPuntosVista) return nullptr;
    return &puntosVista[i];
}

int GEEscena::GetIndicePuntoVista(const GEPuntoVista* p) const {
    if (!IsLista() || !puntosVista || !p) return -1;
    for (uint32_t i = 0; i < numPuntosVista; i++)
        if (&puntosVista[i] == p) return int(i);
    return -1;
}

GECamara* GEEscena::GetCamara(int i) const {
    if (!IsLista() || !camaras || i < 0 || uint32_t(i) >= numPuntosVista) return nullptr;
    return &camaras[i];
}

int GEEscena::GetIndiceCamara(const GECamara* c) const {
    if (!IsLista() || !camaras || !c) return -1;
    for (uint32_t i = 0; i < numPuntosVista; i++)
        if (&camaras[i] == c) return int(i);
    return -1;
}

void GEEscena::PreparaPartesPuntoVista(int i) {
    GEPuntoVista* pv = puntosVista && i >= 0 && uint32_t(i) < numPuntosVista ? &puntosVista[i] : nullptr;
    RegistroPuntoVista* g = lector.GetRegistro(i);
    if (!pv || !g) return;
    GEProyeccion p;
    // The volumes are projected with the viewpoint's own angles and offset, and each resulting
    // part is filed under index i, which is how QuitaPartesPuntoVista finds it again.
    // partesPreparadas records it so that SetPuntosVistaActivos doesn't build the parts twice.
    p.InitPunto(pv->giro, pv->inclinacion, Vec2{pv->offsetX, pv->offsetY});
    VistaDibujo vista{pv->giro, pv->inclinacion, &p};
    for (uint32_t k = 0; k < numVolumenes; k++) volumenes[k].CreaParte(vista, i);
    g->partesPreparadas = 1;
}

void GEEscena::QuitaPartesPuntoVista(int i) {
    RegistroPuntoVista* g = lector.GetRegistro(i);
    if (!g) return;
    for (uint32_t k = 0; k < numVolumenes; k++) volumenes[k].QuitaParte(i);
    g->partesPreparadas = 0;
}

// Bit i of mascara stands for viewpoint i: with three viewpoints and mask 5 (binary 101), 0 and 2
// are brought in and 1 is dropped. The three switches act independently, so parts can be handled
// without loading images. Viewpoints from 32 on are not touched, since the mask has no bit for
// them.
int GEEscena::SetPuntosVistaActivos(uint32_t mascara, bool cargar, bool quitarPartes, bool prepararPartes) {
    for (uint32_t i = 0; i < numPuntosVista && i < 32; i++) {
        RegistroPuntoVista* g = lector.GetRegistro(int(i));
        if (!g || !puntosVista) break;
        if (mascara & (1u << i)) {
            if (cargar) {
                // Asked before loading, because afterwards the answer would no longer tell whether
                // anything was new. Blocks are applied only to a viewpoint that lacked a part.
                bool tenia = lector.TieneAmbasPartes(int(i));
                if (lector.CargaPuntoVista(int(i), true) == 0 && !tenia) MarcaCargado(int(i));
            }
            if (prepararPartes && !g->partesPreparadas) PreparaPartesPuntoVista(int(i));
        } else {
            // Either part alone is enough reason to unload, since an image may have been loaded
            // without its masks.
            if (cargar && (g->listo || g->mascarasCargadas)) {
                lector.DescargaPuntoVista(int(i));
                bloques.SetCargado(int(i), false);
            }
            if (quitarPartes && g->partesPreparadas) QuitaPartesPuntoVista(int(i));
        }
    }
    return int(numPuntosVista);
}

// Returns 0, the reader's code when loading fails, or 1 when the images loaded but the block
// manager could not apply its blocks. In that last case the viewpoint stays loaded.
int GEEscena::ActivaPuntoVista(int i, int nivel) {
    bool tenia = lector.TieneAmbasPartes(i);
    int r = lector.CargaPuntoVista(i, nivel != 0);
    if (r != 0) return r;
    if (!tenia && !MarcaCargado(i)) return 1;
    return 0;
}

void GEEscena::DesactivaPuntoVista(int i) {
    RegistroPuntoVista* g = lector.GetRegistro(i);
    if (!g) return;
    if (g->partesPreparadas) QuitaPartesPuntoVista(i);
    if (g->listo || g->mascarasCargadas) lector.DescargaPuntoVista(i);
    bloques.SetCargado(i, false);
}

bool GEEscena::MarcaCargado(int i) {
    // Marked as loaded first, then the blocks are applied to it.
    bloques.SetCargado(i, true);
    // Without a block description there is nothing to switch.
    return !bloques.escena || bloques.MarcaPuntoVista(i);
}

// Both the cameras and the views are marked, as each keeps its own notion of an up-to-date
// background. Scenes of viewpoints are ignored.
void GEEscena::InvalidaCamaras() {
    if (GetTipo() != TIPO_CAMARAS) return;
    for (uint32_t i = 0; camaras && i < numPuntosVista; i++) camaras[i].cambiada = 1;
    for (IteradorLista<GEVista*> it(vistas); !it.IsFin(); it.Next()) it.Get()->InvalidaFondo();
}

int GEEscena::SetPosElementoFondo(unsigned puntoVista, const char* nombre, const Vec2& pos) {
    if (!IsLista()) return int(estado >> 4);
    agua.SetFlujo(puntoVista, nombre, pos);
    return 0;
}

int GEEscena::RenderFondo(const GEProyeccion& p, const GERectangulo& rect, bool recorta, GEBufferFondo* buffer, float,
                          float) {
    if (GetTipo() != TIPO_CAMARAS) return int(GetTipo());
    // The transformed palette row is the one in force while the scene has a transformation.
    return fondo3D.Render(p, buffer, recorta ? rect : GERectangulo{}, transformacion != nullptr, false, 1.0f,
                          uint16_t(colorFondo));
}

GEVista* GEEscena::CreaVista() {
    auto* v = new (std::nothrow) GEVista();
    if (!v) return nullptr;
    // The view joins the list only once its Init has succeeded, so the walks over vistas never
    // meet a half-built one. The scene owns it from then on and frees it in QuitaVista or
    // LiberaTodo.
    if (v->Init(this) != 0 || !vistas.Add(v)) {
        delete v;
        return nullptr;
    }
    return v;
}

void GEEscena::QuitaVista(GEVista* v) {
    if (!v) return;
    // Unlinked before it is released, so no walk over vistas can reach it. The view is deleted
    // whether or not it was in the list, so it must be one created by this scene.
    vistas.RemoveElemento(v);
    v->Libera();
    delete v;
}

void GEEscena::SetRegionVistas(int pv, int entrada, int columna, int fila) {
    for (IteradorLista<GEVista*> it(vistas); !it.IsFin(); it.Next())
        it.Get()->SetRegionCamara(pv, entrada, columna, fila);
}

bool GEEscena::IsVisible() {
    for (IteradorLista<GEVista*> it(vistas); !it.IsFin(); it.Next())
        if (!it.Get()->IsOculta()) return true;
    return false;
}

GELuzEscena* GEEscena::CreaEnlace() {
    auto* l = new (std::nothrow) GELuzEscena(this);
    if (!l) return nullptr;
    if (!luces.Add(l)) {
        delete l;
        return nullptr;
    }
    return l;
}

void GEEscena::QuitaEnlace(GELuzEscena* l) {
    if (!l) return;
    luces.RemoveElemento(l);
    delete l;
}

// The lists are not stored in order of kind: kind 1 is at index 2, kind 2 at index 1 and kind 3 at
// index 5. Always go through this switch rather than index listas with a kind.
ListaEnlazada<GEObjeto3D*>* GEEscena::GetListaTipo(int32_t tipo) {
    switch (tipo) {
        case 0: return &listas[LISTA_TIPO0];
        case 1: return &listas[LISTA_TIPO1];
        case 2: return &listas[LISTA_TIPO2];
        case 3: return &listas[LISTA_TIPO3];
        case 4: return &listas[LISTA_TIPO4];
        default: return nullptr;
    }
}

// The object enters its list before anything else, so a failure can simply delete it. It then
// takes the scene's etiqueta and id, which PasaObjetoAEscena rewrites when it changes scene.
GEObjeto3D* GEEscena::CreaObjeto(int32_t tipo) {
    ListaEnlazada<GEObjeto3D*>* l = GetListaTipo(tipo);
    if (!l) return nullptr;
    auto* o = new (std::nothrow) GEObjeto3D();
    if (!o) return nullptr;
    if (!l->Add(o)) {
        delete o;
        return nullptr;
    }
    o->etiqueta = etiqueta;
    o->id = id;
    o->tipo = tipo;
    return o;
}

// Here lista is an index in memory order, not a kind, and tipo is not set. Remove such an object
// with QuitaObjetoDeLista, because QuitaObjeto looks for the list through tipo.
GEObjeto3D* GEEscena::CreaObjetoEnLista(int lista) {
    if (lista < 0 || lista >= NUM_LISTAS) return nullptr;
    auto* o = new (std::nothrow) GEObjeto3D();
    if (!o) return nullptr;
    if (!listas[lista].Add(o)) {
        delete o;
        return nullptr;
    }
    o->etiqueta = etiqueta;
    o->id = id;
    return o;
}

void GEEscena::QuitaObjetoDeLista(int lista, GEObjeto3D* o) {
    if (lista >= 0 && lista < NUM_LISTAS && o && listas[lista].RemoveElemento(o)) delete o;
}

// Moves an object to the list of another kind: 0 on success or when it is already there, 1 on
// refusal. Kinds from TIPO_NINGUNO up, including a negative number turned unsigned, all become
// TIPO_NINGUNO.
int GEEscena::AddObjeto(GEObjeto3D* o, unsigned tipo) {
    if (!o) return 1;
    int32_t nuevo = tipo >= unsigned(GEObjeto3D::TIPO_NINGUNO) ? GEObjeto3D::TIPO_NINGUNO : int32_t(tipo);
    ListaEnlazada<GEObjeto3D*>* actual = GetListaTipo(o->tipo);
    if (actual && o->tipo == nuevo) return 0;
    ListaEnlazada<GEObjeto3D*>* destino = GetListaTipo(nuevo);
    // A locked target refuses before the object leaves its list.
    if (destino && destino->GetBloqueos() != 0) return 1;
    if (actual && !actual->RemoveElemento(o)) return 1;
    // Between the two lists the object has no kind, so if Add fails its tipo still matches the
    // fact that no list holds it.
    o->tipo = GEObjeto3D::TIPO_NINGUNO;
    if (destino && !destino->Add(o)) return 1;
    o->tipo = nuevo;
    return 0;
}

// The object keeps its kind and changes owner. Its etiqueta and id are updated only once the other
// scene's list has accepted it.
int GEEscena::PasaObjetoAEscena(GEEscena* otra, GEObjeto3D* o) {
    if (!otra || !o) return 1;
    ListaEnlazada<GEObjeto3D*>* origen = GetListaTipo(o->tipo);
    ListaEnlazada<GEObjeto3D*>* destino = otra->GetListaTipo(o->tipo);
    if (!origen || !destino || destino->GetBloqueos() != 0) return 1;
    if (!origen->RemoveElemento(o)) return 1;
    if (!destino->Add(o)) {
        // The move is undone by putting the object back at its origin. If even that fails no list
        // holds it, and tipo says so.
        if (!origen->Add(o)) o->tipo = GEObjeto3D::TIPO_NINGUNO;
        return 1;
    }
    o->etiqueta = otra->etiqueta;
    o->id = otra->id;
    return 0;
}

void GEEscena::QuitaObjeto(GEObjeto3D* o) {
    if (!o) return;
    ListaEnlazada<GEObjeto3D*>* l = GetListaTipo(o->tipo);
    // Deleted only if its list really contained it; an object without a kind, or from another
    // scene, is left untouched.
    if (l && l->RemoveElemento(o)) delete o;
}

// Both scenes must be ready and each scene can be linked only once. The link goes one way: otra
// gets a pointer back to this scene, replacing any earlier one, but no entry in its own list.
bool GEEscena::AddEscenaEnlazada(GEEscena* otra, EnlaceEscenarios* enlace) {
    if (!otra || !IsLista() || !otra->IsLista()) return false;
    for (IteradorLista<EscenaEnlazada*> it(enlazadas); !it.IsFin(); it.Next())
        if (it.Get()->escena == otra) return false;
    auto* e = new (std::nothrow) EscenaEnlazada{otra, enlace};
    if (!e) return false;
    if (!enlazadas.Add(e)) {
        delete e;
        return false;
    }
    otra->escenaEnlazadora = this;
    return true;
}

void GEEscena::QuitaEscenaEnlazada(int32_t idOtra) {
    for (IteradorLista<EscenaEnlazada*> it(enlazadas); !it.IsFin(); it.Next()) {
        // The record is fetched before BorraActual unlinks its node, and the walk ends right after
        // the deletion, so the iterator is not used again.
        EscenaEnlazada* e = it.Get();
        if (e->escena && e->escena->id == idOtra) {
            it.BorraActual();
            delete e;
            return;
        }
    }
}

bool GEEscena::IsEscenaEnlazada(int32_t idOtra) {
    for (IteradorLista<EscenaEnlazada*> it(enlazadas); !it.IsFin(); it.Next())
        if (it.Get()->escena && it.Get()->escena->id == idOtra) return true;
    return false;
}

void GEEscena::Update() {
    // Objects in list B last a single tick: whatever was put there since the previous Update goes
    // now.
    BorraLista(listas[LISTA_B]);
    agua.Update();
    ticks++;
    // The ground marks fade and go with the world's ticks.
    if (objetosFondo.iniciado) objetosFondo.Avanza(1);
    if (tormenta) tiempoTormenta += 3.7f;
    if (ambiente) ambiente->Update();
    // Remembers the viewpoints already advanced in this tick. Two views on the same viewpoint
    // advance its water once, not twice as fast; views on two different ones advance both, and
    // agua.ticks grows by 2.
    GEPuntoVista* vistos[kMaxHuecos] = {};
    int n = 0;
    for (IteradorLista<GEVista*> it(vistas); !it.IsFin(); it.Next()) {
        GEVista* v = it.Get();
        GEPuntoVista* pv = v->puntoVista;
        if (v->IsOculta() || !pv || (!pv->imagenRLE && !pv->imagenPaleta)) continue;
        bool visto = false;
        for (int k = 0; k < n; k++) visto = visto || vistos[k] == pv;
        if (visto || n >= kMaxHuecos) continue;
        vistos[n++] = pv;
        agua.ticks++;
        if (pv->imagenRLE) pv->imagenRLE->AvanzaAgua();
        if (pv->imagenPaleta) pv->imagenPaleta->AvanzaAgua();
        // The ripples step with the ticks, not with the pictures drawn: a run drawn or not, and a
        // game saved and loaded, show the same water.
        if (pv->imagenRLE) pv->imagenRLE->AvanzaOndasAgua();
        if (pv->imagenPaleta) pv->imagenPaleta->AvanzaOndasAgua();
    }
    // Weather belongs to the view, so here every view that is not hidden takes part, even when
    // several share a viewpoint.
    for (IteradorLista<GEVista*> it(vistas); !it.IsFin(); it.Next())
        if (!it.Get()->IsOculta()) it.Get()->UpdateClima();
}

// Every state that is not at rest goes back to requested, in the five kind lists only; objects in
// A and B are not touched.
void GEEscena::UpdateObjetos() {
    for (int l : kListasTipo)
        for (IteradorLista<GEObjeto3D*> it(listas[l]); !it.IsFin(); it.Next())
            for (int32_t& e : it.Get()->estado)
                if (e != GEObjeto3D::ESTADO_REPOSO) e = GEObjeto3D::ESTADO_PEDIDO;
}

void GEEscena::AvanzaObjetos() {
    int32_t t = int32_t(GetTickMundoEscena());
    for (int l : kListasTipo)
        for (IteradorLista<GEObjeto3D*> it(listas[l]); !it.IsFin(); it.Next()) {
            GEObjeto3D* o = it.Get();
            // Only objects stamped with the current world tick advance. One prepared in an earlier
            // tick keeps its state until UpdateObjetos requests it again.
            if (o->sello != t) continue;
            for (int32_t& e : o->estado)
                if (e == GEObjeto3D::ESTADO_PREPARADO) e = GEObjeto3D::ESTADO_AVANZADO;
        }
}

// huecos and numHuecos are read as well as written: slots already taken are kept and searched, so
// successive calls can share one table. The caller must provide room for kMaxHuecos entries and a
// starting count.
void GEEscena::PreparaDibujo(GEPuntoVista** huecos, unsigned* numHuecos) {
    if (!huecos || !numHuecos) return;
    bool limpio = false;
    for (IteradorLista<GEVista*> it(vistas); !it.IsFin(); it.Next()) {
        GEVista* v = it.Get();
        if (v->IsOculta()) continue;
        // The flags are cleared once, just before the first view that is not hidden is updated, so
        // marks made during one view's Update survive the next. If all views are hidden the old
        // flags remain.
        if (!limpio) {
            for (ListaEnlazada<GEObjeto3D*>& l : listas)
                for (IteradorLista<GEObjeto3D*> io(l); !io.IsFin(); io.Next()) io.Get()->visible = 0;
            limpio = true;
        }
        // slot equal to the count means not found. Views on viewpoints P, Q, P starting from an
        // empty table get slots 0, 1, 0 and leave the count at 2. A view without a viewpoint is
        // never matched and takes a slot of its own.
        unsigned slot = *numHuecos;
        if (v->puntoVista)
            for (unsigned k = 0; k < *numHuecos && k < unsigned(kMaxHuecos); k++)
                if (huecos[k] == v->puntoVista) slot = k;
        if (slot == *numHuecos) {
            // Objects keep eight slots: a ninth viewpoint in one tick gets none.
            if (*numHuecos >= unsigned(kMaxHuecos)) continue;
            huecos[(*numHuecos)++] = v->puntoVista;
        }
        v->Update(int(slot));
    }
}

int GEEscena::CreaPuntosVista(uint32_t n) {
    // The old array is dropped and the count zeroed before allocating, so after a failure the
    // scene consistently has no viewpoints. Pointers handed out by GetPuntoVista die here.
    delete[] puntosVista;
    puntosVista = nullptr;
    numPuntosVista = 0;
    if (n > 0) {
        puntosVista = new (std::nothrow) GEPuntoVista[n];
        if (!puntosVista) return 1;
    }
    numPuntosVista = n;
    return 0;
}

int GEEscena::CreaVolumenes(uint32_t n) {
    delete[] volumenes;
    volumenes = nullptr;
    numVolumenes = 0;
    if (n > 0) {
        volumenes = new (std::nothrow) GEVolumenFondo[n];
        if (!volumenes) return 1;
    }
    numVolumenes = n;
    return 0;
}

// Frees viewpoints and volumes together. In a camera scene numPuntosVista is the size of camaras,
// which this method does not free, so the count must survive.
void GEEscena::LiberaPuntosVista() {
    delete[] puntosVista;
    puntosVista = nullptr;
    delete[] volumenes;
    volumenes = nullptr;
    numVolumenes = 0;
    if (GetTipo() != TIPO_CAMARAS) numPuntosVista = 0;
}
