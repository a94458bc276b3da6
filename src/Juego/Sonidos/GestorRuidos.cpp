// The world's noise events.
#include "Juego/Sonidos/GestorRuidos.h"

#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEObjetoEfecto.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sentidos/Oido.h"
#include "Juego/Sonidos/ServiciosSonidos.h"
#include "utils/Opciones.h"
#include "utils/ParametrosGlobales.h"
#include "utils/PoolBloques.h"
#include "utils/StreamGrabacion.h"
#include "utils/ClaveCuatro.h"

#include <cmath>
#include <new>

namespace {

// Registers noises with a place, a radius and a duration, ages them and draws them as growing
// discs when that is allowed. The Add methods take a Ruido from a pool and put it in nuevos;
// Update moves it to activos, later to terminados, and at last frees it. Kinds come from a table
// whose radii can be changed while running, and loud classes are copied into the scenarios that
// resonate. A Ruido pointer is good until Update, QuitaTodos or a load frees its block.
constexpr TipoRuido kTiposIniciales[kNumTiposRuido] = {
    {ClaveCuatro("REAC"), 0, 100000000.0f, -1, 0},
    {ClaveCuatro("DECO"), 6, 250, -1, 1},
    {ClaveCuatro("VMUE"), 7, 250, 1, 0},
    {ClaveCuatro("VVEH"), 0, 600, -1, 0},
    {ClaveCuatro("PING"), 9, 80, 1, 0},
    {ClaveCuatro("MATA"), 0, 80, 1, 0},
    {ClaveCuatro("ALTO"), 11, 80, 1, 0},
    {ClaveCuatro("ALAR"), 5, 800, 1, 0},
    {ClaveCuatro("DISP"), 1, 600, 1, 0},
    {ClaveCuatro("PIST"), 1, 600, 1, 0},
    {ClaveCuatro("TANK"), 2, 1600, 1, 0},
    {ClaveCuatro("CANI"), 2, 800, 1, 0},
    {ClaveCuatro("METE"), 2, 800, 1, 0},
    {ClaveCuatro("METP"), 2, 800, 1, 0},
    {ClaveCuatro("FOGU"), 3, 600, 1, 0},
    {ClaveCuatro("CACU"), 12, 100, 1, 1},
    {ClaveCuatro("EXPL"), 8, 600, 1, 0},
    {ClaveCuatro("SAHI"), 4, 150, 1, 1},
    {ClaveCuatro("AN10"), 4, 100, -1, 1},
    {ClaveCuatro("AN20"), 4, 125, -1, 1},
    {ClaveCuatro("AN30"), 4, 150, -1, 1},
    {ClaveCuatro("NA10"), 4, 100, -1, 1},
    {ClaveCuatro("NA20"), 4, 125, -1, 1},
    {ClaveCuatro("NA30"), 4, 150, -1, 1},
    {ClaveCuatro("AR10"), 4, 75, -1, 1},
    {ClaveCuatro("CHP1"), 4, 180, 1, 1},
    {ClaveCuatro("CHP2"), 4, 270, 1, 1},
    {ClaveCuatro("PUNE"), 14, 100, 1, 1},
    {ClaveCuatro("PER2"), 13, 800, 1, 0},
    {ClaveCuatro("ARPN"), 4, 100, 1, 0},
    {ClaveCuatro("CAAL"), 4, 100, 1, 1},
    {ClaveCuatro("CAAG"), 4, 100, 1, 1},
    {ClaveCuatro("ATNT"), 4, 60, 1, 1},
    {ClaveCuatro("PNGN"), 4, 250, 1, 0},
    {ClaveCuatro("MORS"), 4, 250, 1, 0},
    {ClaveCuatro("PCHU"), 15, 600, -1, 0},
    {ClaveCuatro("RATA"), 4, 250, -1, 1},
    {ClaveCuatro("WHIS"), 4, 250, -1, 1},
    {ClaveCuatro("PUFU"), 14, 200, 1, 1},
    {ClaveCuatro("SQPL"), 4, 150, -1, 0},
    {ClaveCuatro("DPIN"), 4, 150, 1, 1},
    {ClaveCuatro("DPDE"), 4, 200, 1, 1},
    {ClaveCuatro("WILS"), 4, 250, -1, 1},
    {ClaveCuatro("PUAL"), 5, 800, -1, 0},
    {ClaveCuatro("PAPE"), 16, 125, -1, 1},
};

TipoRuido g_tipos[kNumTiposRuido] = {};
// Until this is set g_tipos holds only zeros, so the table has to be reached through Tipos(),
// which fills it on first use.
bool g_tiposListos = false;

TipoRuido* Tipos() {
    if (!g_tiposListos) GestorRuidos::ReiniciaRadios();
    return g_tipos;
}

// Blocks go back through Free without a destructor call, so Ruido must not come to own memory of
// its own.
PoolBloques& Pool() {
    static PoolBloques pool;
    if (!pool.IsIniciado()) pool.Init(int32_t(sizeof(Ruido)), 64);
    return pool;
}

constexpr int32_t kMaxRuidosGuardados = 1 << 20;

// The noises' drawings: scene objects of kind 1 holding a translucent disc.
constexpr int32_t kTipoObjetoRuido = 1;
constexpr uint32_t kPuntosDibujoRuido = 24;
constexpr uint16_t kColorDibujoRuido = 0xFFE0; // yellow
bool g_PintorRuidos = false;

// A noise's disc, growing over the frames to the noise's radius.
class DibujoRuido : public GEObjetoPoligono {
public:
    // Frame 0 already has a radius of one step, radio / kFramesDibujo, and frame kFramesDibujo - 1
    // reaches the full radius. The 24 points lie 15 degrees apart. The result is that of Init, 0
    // on success as CreaDibujo expects.
    int SetFrame(int32_t frame, float radio) {
        const float r = radio * float(frame + 1) / float(GestorRuidos::kFramesDibujo);
        Vec3 p[kPuntosDibujoRuido];
        for (uint32_t i = 0; i < kPuntosDibujoRuido; i++) {
            const double a = 2.0 * 3.14159265358979323846 * double(i) / double(kPuntosDibujoRuido);
            p[i] = Vec3{float(r * std::cos(a)), float(r * std::sin(a)), 0.0f};
        }
        return Init(p, kPuntosDibujoRuido, kColorDibujoRuido, DIBUJO_MEDIO);
    }
};

GEEscena* EscenaRuido(int32_t escenario) {
    Escenario* e = g_Mundo && escenario >= 0 ? g_Mundo->GetEscenario(escenario) : nullptr;
    return e ? e->escena.get() : nullptr;
}

// A scene already gone took its objects with it: an object is touched only while its scene
// still lists it.
bool EscenaTieneObjeto(int32_t escenario, const GEObjeto3D* o) {
    GEEscena* escena = o ? EscenaRuido(escenario) : nullptr;
    ListaEnlazada<GEObjeto3D*>* l = escena ? escena->GetListaTipo(kTipoObjetoRuido) : nullptr;
    if (!l) return false;
    for (IteradorLista<GEObjeto3D*> it(*l); !it.IsFin(); it.Next())
        if (it.Get() == o) return true;
    return false;
}

void ColocaDibujo(Ruido* r, int32_t frame) {
    GEObjeto3D* o = r->objetoDibujo;
    o->posicion = o->posicionVolumen = Vec3{r->x, r->y, r->z};
    // The cast holds because CreaDibujo is what fills slot 0 and it puts a DibujoRuido there.
    if (auto* d = static_cast<DibujoRuido*>(o->GetObjeto(0))) d->SetFrame(frame, r->radio);
    o->volumen.SetCilindro(r->radio * float(frame + 1) / float(GestorRuidos::kFramesDibujo), 1.0f);
    // Shows the disc again after ActualizaRuido has hidden it.
    o->flags &= ~uint32_t(GEObjeto3D::FLAG_OCULTO);
}

} // namespace

void GestorRuidos::SetPintor(bool activo) { g_PintorRuidos = activo; }

bool GestorRuidos::IsDibujoPermitido() {
    const ServiciosSonidos& s = GetServiciosSonidos();
    return g_PintorRuidos && g_Opciones && g_Opciones->pintarSonidos && s.IsModoDesarrollo() &&
           !s.IsMensajeEnPantalla();
}

void GestorRuidos::CreaDibujo(Ruido* r, int32_t frame) {
    GEEscena* escena = EscenaRuido(r->escenarioDibujo);
    GEObjeto3D* o = escena ? escena->CreaObjeto(kTipoObjetoRuido) : nullptr;
    if (!o) return;
    auto* d = new (std::nothrow) DibujoRuido;
    // Up to this point d is not in the object, so a failure has to delete it here and take the
    // empty object out of the scene. After SetObjeto it is no longer deleted by this code.
    if (!d || o->SetNumObjetos(1) != 0 || d->SetFrame(frame, r->radio) != 0) {
        delete d;
        escena->QuitaObjetoDeLista(GEEscena::LISTA_TIPO1, o);
        return;
    }
    o->escenario = r->escenarioDibujo;
    o->SetObjeto(d, 0);
    r->objetoDibujo = o;
    ColocaDibujo(r, frame);
}

// Uses escenarioDibujo to find the scene, so that field must still name the scene holding the
// object when this is called.
void GestorRuidos::QuitaDibujo(Ruido* r) {
    if (r->objetoDibujo && EscenaTieneObjeto(r->escenarioDibujo, r->objetoDibujo))
        EscenaRuido(r->escenarioDibujo)->QuitaObjetoDeLista(GEEscena::LISTA_TIPO1, r->objetoDibujo);
    r->objetoDibujo = nullptr;
}

void GestorRuidos::DaDibujo(Ruido* r) {
    if (!r->dibujar) return;
    // The drawing's scenario is kept whether or not anything is drawn.
    r->escenarioDibujo = EscenarioDePoligono(r->poligono);
    if (IsDibujoPermitido() && !r->objetoDibujo) CreaDibujo(r, 0);
}

// Puts back every initial value and so drops the radii set by SetRadioRuidoTipo and AplicaRadios.
// Noises that already exist keep theirs.
void GestorRuidos::ReiniciaRadios() {
    for (int32_t i = 0; i < kNumTiposRuido; i++) g_tipos[i] = kTiposIniciales[i];
    g_tiposListos = true;
}

const TipoRuido* GestorRuidos::FindTipoRuido(int32_t clave) {
    TipoRuido* t = Tipos();
    for (int32_t i = 0; i < kNumTiposRuido; i++)
        if (t[i].clave == clave) return &t[i];
    return nullptr;
}

// An unknown key gives -1, which no entry of the initial table has as its radius.
float GestorRuidos::GetRadioRuidoTipo(int32_t clave) {
    const TipoRuido* t = FindTipoRuido(clave);
    return t ? t->radio : -1.0f;
}

// Reaches noises made from now on, because NuevoDeTipo copies the radius. The lookup fills the
// table first, so a radius set before any other use is not overwritten by the initial values.
int GestorRuidos::SetRadioRuidoTipo(int32_t clave, float radio) {
    TipoRuido* t = const_cast<TipoRuido*>(FindTipoRuido(clave));
    if (!t) return 1;
    t->radio = radio;
    return 0;
}

void GestorRuidos::AplicaRadios(const std::vector<RadioRuido>& radios) {
    // Codes that match no kind are skipped, and the last of several equal codes wins.
    for (const RadioRuido& r : radios) SetRadioRuidoTipo(r.codigo, float(r.valor));
}

// The scenario number is the index of the polygon's sector in the world's table, found by a search
// from the start. A missing polygon, sector, world or table gives -1, as does a sector that is not
// listed.
int32_t EscenarioDePoligono(const PoligonoSuelo* p) {
    if (!p || !p->GetSector() || !g_Mundo || !g_Mundo->GetTablaSectores()) return -1;
    const TablaSectores* t = g_Mundo->GetTablaSectores();
    for (int32_t i = 0; i < t->GetNumSectores(); i++)
        if (t->GetSector(i) == p->GetSector()) return i;
    return -1;
}

// A registered noise: the screen's services and the running mission hear of it.
void GestorRuidos::AvisaRuido(Ruido* r) {
    GetServiciosSonidos().OnRuido(r);
    if (g_Mundo && g_Mundo->mision) g_Mundo->mision->OnRuido(*r);
}

Ruido* GestorRuidos::Nuevo() {
    void* b = Pool().Alloc();
    if (!b) return nullptr;
    Ruido* r = new (b) Ruido();
    // The number is taken only once a block has been obtained, so a failed allocation leaves no
    // gap in the ids.
    r->id = siguienteId++;
    return r;
}

void GestorRuidos::QuitaTodos() {
    for (std::vector<Ruido*>* l : {&activos, &nuevos, &terminados}) {
        for (Ruido* r : *l) {
            // OlvidaRuido and QuitaDibujo both need the noise, so they come before its block
            // returns to the pool.
            OlvidaRuido(r);
            QuitaDibujo(r);
            Pool().Free(r);
        }
        l->clear();
    }
}

void GestorRuidos::Libera() {
    if (inicializado) QuitaTodos();
}

Ruido* GestorRuidos::NuevoEn(int32_t clase, float radio, const float pos[3], PoligonoSuelo* poligono, Bicho* fuente,
                             int32_t duracion) {
    Ruido* r = Nuevo();
    if (!r) return nullptr;
    r->clase = clase;
    r->radio = radio;
    // The square is kept beside the radius: a radius of 250 gives 62500. Code that changes radio
    // later must change radio2 as well.
    r->radio2 = radio * radio;
    r->x = pos[0];
    r->y = pos[1];
    r->z = pos[2];
    r->poligono = poligono;
    r->duracion = duracion;
    r->fuente = fuente;
    // GetRuido and GetRuidoPorId look only in activos, so they find the noise after the next
    // Update.
    nuevos.push_back(r);
    return r;
}

Ruido* GestorRuidos::NuevoDeTipo(int32_t clave, const TipoRuido& t, const float pos[3], PoligonoSuelo* poligono,
                                 Bicho* fuente) {
    Ruido* r = NuevoEn(t.clase, t.radio, pos, poligono, fuente, t.duracion);
    if (!r) return nullptr;
    // Only noises made from a kind get a key and a drawing flag here; those of AddRuidoCompleto
    // and AddRuidoRadio keep the defaults of Ruido.
    r->clave = clave;
    r->dibujar = t.dibujar;
    return r;
}

Ruido* GestorRuidos::AddRuidoContinuo(int32_t clave, const float pos[3], PoligonoSuelo* poligono, Bicho* fuente) {
    const TipoRuido* t = FindTipoRuido(clave);
    // Refuses kinds that end by themselves. With duration -1 the noise lasts until it is ended,
    // and the caller gets the pointer it needs to pass to QuitaRuido. Neither AvisaRuido nor
    // Resuena is called for it.
    if (!t || t->duracion != -1) return nullptr;
    Ruido* r = NuevoDeTipo(clave, *t, pos, poligono, fuente);
    if (r && s_Registrado) s_Registrado(*r);
    return r;
}

bool GestorRuidos::AddRuido(int32_t clave, const float pos[3], PoligonoSuelo* poligono, Bicho* fuente) {
    const TipoRuido* t = FindTipoRuido(clave);
    if (!t) return false;
    Ruido* r = NuevoDeTipo(clave, *t, pos, poligono, fuente);
    if (!r) return false;
    if (s_Registrado) s_Registrado(*r);
    AvisaRuido(r);
    // The copies are pushed into nuevos as well. The vector may grow, but r points to a pool block
    // and stays valid.
    Resuena(r);
    return true;
}

bool GestorRuidos::AddRuidoCompleto(int32_t clase, float radio, const float pos[3], PoligonoSuelo* poligono,
                                    Bicho* fuente, int32_t duracion) {
    Ruido* r = NuevoEn(clase, radio, pos, poligono, fuente, duracion);
    if (!r) return false;
    if (s_Registrado) s_Registrado(*r);
    AvisaRuido(r);
    Resuena(r);
    return true;
}

Ruido* GestorRuidos::AddRuidoRadio(int32_t clase, float radio, const float pos[3], PoligonoSuelo* poligono,
                                   Bicho* fuente) {
    // Duration -1, as for AddRuidoContinuo, but with the class and radius given by the caller and
    // no kind looked up.
    Ruido* r = NuevoEn(clase, radio, pos, poligono, fuente, -1);
    if (r && s_Registrado) s_Registrado(*r);
    return r;
}

Ruido* GestorRuidos::AddRuidoCopia(const Ruido* o, const float pos[3], PoligonoSuelo* poligono) {
    Ruido* r = Nuevo();
    if (!r) return nullptr;
    int32_t id = r->id;
    *r = *o;
    // The assignment above also copied the id of the original; without this line two noises would
    // share one.
    r->id = id;
    r->x = pos[0];
    r->y = pos[1];
    r->z = pos[2];
    r->poligono = poligono;
    // This is the square of 10000, so the copy reaches that far, while radio keeps the original's
    // value and the disc its size.
    r->radio2 = 100000000.0f;
    r->copia = 1;
    r->objetoDibujo = nullptr; // the copy gets its own drawing
    nuevos.push_back(r);
    // Resuena is not called for a copy, so resonance stops after one step even if two scenarios
    // resonate with each other.
    AvisaRuido(r);
    return r;
}

void GestorRuidos::Resuena(const Ruido* r) {
    // In the initial table these are, for example, DISP (1), TANK (2), FOGU (3) and ALAR (5).
    // EXPL, of class 8, makes no copies.
    if (r->clase != 1 && r->clase != 2 && r->clase != 3 && r->clase != 5) return;
    int32_t esc = EscenarioDePoligono(r->poligono);
    if (esc < 0) return;
    const ServiciosSonidos& sv = GetServiciosSonidos();
    int32_t n = 0;
    const int32_t* resonantes = sv.GetEscenariosResonantes(esc, n);
    for (int32_t i = 0; i < n && resonantes; i++) {
        float centro[3] = {0, 0, 0};
        // A scenario for which no centre polygon is returned gets no copy.
        if (PoligonoSuelo* p = sv.GetPoligonoCentro(resonantes[i], centro)) AddRuidoCopia(r, centro, p);
    }
}

// Only marks the noise, so the lists do not change under a caller that is walking them; the next
// Update moves it to terminados. A noise already there gives false.
bool GestorRuidos::QuitaRuido(Ruido* r) {
    for (std::vector<Ruido*>* l : {&activos, &nuevos})
        for (Ruido* x : *l)
            if (x == r) {
                r->terminado = 1;
                return true;
            }
    return false;
}

void GestorRuidos::ActualizaRuido(Ruido* r) {
    r->edad++;
    if (!r->dibujar) return;
    const int32_t escenario = EscenarioDePoligono(r->poligono);
    // The scene may have gone since the last tick, taking the object along, so the pointer is
    // dropped before anything below follows it.
    if (r->objetoDibujo && !EscenaTieneObjeto(r->escenarioDibujo, r->objetoDibujo)) r->objetoDibujo = nullptr;
    if (escenario != r->escenarioDibujo) {
        GEEscena* vieja = EscenaRuido(r->escenarioDibujo);
        GEEscena* nueva = EscenaRuido(escenario);
        // The object moves to the new scene if both scenes exist and the move returns 0; otherwise
        // it is removed and drawn anew further down. This has to precede the change of
        // escenarioDibujo, because QuitaDibujo looks in the old scene.
        if (r->objetoDibujo && !(vieja && nueva && vieja->PasaObjetoAEscena(nueva, r->objetoDibujo) == 0))
            QuitaDibujo(r);
        r->escenarioDibujo = escenario;
        if (r->objetoDibujo) r->objetoDibujo->escenario = escenario;
    }
    if (!IsDibujoPermitido()) {
        // The disc is hidden, not removed, and ColocaDibujo shows it again once drawing is
        // allowed.
        if (r->objetoDibujo) r->objetoDibujo->flags |= GEObjeto3D::FLAG_OCULTO;
        return;
    }
    if (!r->objetoDibujo)
        CreaDibujo(r, FrameDibujo(r));
    else
        ColocaDibujo(r, FrameDibujo(r));
}

// The order of the three passes sets the lifetimes, because a noise that ends is first looked at
// as ended on the following tick. With duration 1, tick 1 makes it active and brings edad to 1 and
// duracion to 0, tick 2 moves it to terminados, ticks 3 to 12 age it to 11, and tick 13 frees it.
// A continuous noise ended at edad 500 spends one tick there.
void GestorRuidos::Update() {
    // Its buffer swaps with the lists' and is kept between ticks.
    thread_local std::vector<Ruido*> quedan;
    quedan.clear();
    for (Ruido* r : terminados) {
        if (r->edad <= 10) {
            ActualizaRuido(r);
            quedan.push_back(r);
        } else {
            OlvidaRuido(r);
            QuitaDibujo(r);
            Pool().Free(r);
        }
    }
    terminados.swap(quedan);
    for (Ruido* r : nuevos) {
        (r->terminado ? terminados : activos).push_back(r);
        DaDibujo(r);
    }
    nuevos.clear();
    // After the swap this holds the old terminados, including pointers to freed blocks, so it must
    // be emptied before the next pass fills it.
    quedan.clear();
    for (Ruido* r : activos) {
        if (r->duracion != 0 && !r->terminado) {
            ActualizaRuido(r);
            // A duration of -1 is not counted down, and so does not reach 0 by itself.
            if (r->duracion != -1) r->duracion--;
            quedan.push_back(r);
        } else {
            terminados.push_back(r);
        }
    }
    activos.swap(quedan);
}

// Searches by pointer, despite the name, and returns the position in activos. That position can
// change with each Update.
int32_t GestorRuidos::GetRuidoPorId(const Ruido* r) const {
    for (size_t i = 0; i < activos.size(); i++)
        if (activos[i] == r) return int32_t(i);
    return -1;
}

Ruido* GestorRuidos::GetRuido(int32_t i) const {
    return i >= 0 && size_t(i) < activos.size() ? activos[size_t(i)] : nullptr;
}

// Numbers the noises straight through the three lists, in the order in which Serializa writes
// them. With 3 active and 2 new noises, the second ended one has place 3 + 2 + 1 = 6.
int32_t GestorRuidos::GetLugarGuardado(const Ruido* r) const {
    int32_t base = 0;
    for (const std::vector<Ruido*>* l : {&activos, &nuevos, &terminados}) {
        for (size_t i = 0; i < l->size(); i++)
            if ((*l)[i] == r) return base + int32_t(i);
        base += int32_t(l->size());
    }
    return -1;
}

Ruido* GestorRuidos::GetRuidoGuardado(int32_t lugar) const {
    if (lugar < 0) return nullptr;
    for (const std::vector<Ruido*>* l : {&activos, &nuevos, &terminados}) {
        if (size_t(lugar) < l->size()) return (*l)[size_t(lugar)];
        // The reverse of GetLugarGuardado: place 6 with 3 active and 2 new noises becomes 3, then
        // 1, the second ended noise. The value cannot turn negative, since a list is passed only
        // when the place lies beyond its size.
        lugar -= int32_t(l->size());
    }
    return nullptr;
}

int GestorRuidos::Serializa(int grabar, StreamGrabacion* s) {
    if (!grabar) {
        ResetIds();
        QuitaTodos();
    }
    s->SerializaUint8(grabar, inicializado);
    // An uninitialized manager is saved as this one byte, with no lists after it.
    if (!inicializado) return s->HayError() ? 1 : 0;
    auto falla = [&](const char* m) {
        s->MarcaError(m);
        // Noises read before the failure are freed too, so a broken save leaves no partial lists.
        QuitaTodos();
        inicializado = 0;
        return 1;
    };
    for (std::vector<Ruido*>* l : {&activos, &nuevos, &terminados}) {
        int32_t n = int32_t(l->size());
        s->SerializaInt32(grabar, n);
        // 33 bytes of values, three references of at least 4 bytes and 13 bytes more.
        if (!grabar && (n < 0 || n > kMaxRuidosGuardados || n > s->GetRestante() / 58))
            return falla("bad count of noises");
        for (int32_t i = 0; i < n; i++) {
            Ruido* r = nullptr;
            if (grabar) {
                r = (*l)[size_t(i)];
            } else {
                r = new (Pool().Alloc()) Ruido();
                // Listed before its fields are read, so that QuitaTodos finds and frees it if the
                // rest of the record fails.
                l->push_back(r);
            }
            s->SerializaInt32(grabar, r->id);
            s->SerializaInt32(grabar, r->clave);
            s->SerializaInt32(grabar, r->clase);
            s->SerializaFloat(grabar, r->radio2);
            s->SerializaFloat(grabar, r->x);
            s->SerializaFloat(grabar, r->y);
            s->SerializaFloat(grabar, r->z);
            s->SerializaInt32(grabar, r->duracion);
            // Bit 1 of the ended byte marks a resonance copy.
            uint8_t estado = uint8_t(r->terminado | (r->copia << 1));
            // An ended copy is stored as 3, a running copy as 2. On loading, the two bits are
            // separated after the whole record has been read.
            s->SerializaUint8(grabar, estado);
            if (SerializaRefBicho(grabar, r->fuente, s) || SerializaRefBichoDueno(grabar, r->objetoFuente, s) ||
                SerializaRefSector(grabar, r->poligono, s))
                return falla("bad reference of a noise");
            s->SerializaFloat(grabar, r->radio);
            s->SerializaUint8(grabar, r->dibujar);
            s->SerializaInt32(grabar, r->edad);
            s->SerializaInt32(grabar, r->escenarioDibujo);
            if (!grabar) {
                r->terminado = estado & 1;
                // The drawing is not saved but built again, at the frame that belongs to the
                // noise's age. It needs radio, edad and escenarioDibujo, hence its place after
                // them.
                if (r->dibujar && IsDibujoPermitido()) CreaDibujo(r, FrameDibujo(r));
                // Older saves mark a copy only by its squared radius.
                r->copia = (estado & 2) || (r->radio2 == 100000000.0f && r->radio * r->radio != r->radio2) ? 1 : 0;
            }
            if (s->HayError()) return falla("noise list cut short");
        }
    }
    // Saved with the lists so that noises made after a load continue the numbering instead of
    // repeating ids from
    s->SerializaInt32(grabar, siguienteId);
    return s->HayError() ? 1 : 0;
}
