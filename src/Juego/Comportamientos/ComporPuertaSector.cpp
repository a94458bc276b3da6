// The sector door: reading, attaching, the swing states, the door polygon, shocks and sparks, the
// access points and the saved form.
#include "Juego/Comportamientos/ComporPuertaSector.h"
#include "Juego/Comportamientos/MensajesCompor.h"

#include "Juego/Animacion/EmisorParticulas.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/GestorActivaciones.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestorPuertas.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/Volumenes/Puertas.h"
#include "Juego/Volumenes/VolumenEspecial.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

// Swings a door of one or two leaves in whole steps and keeps its floor polygon, collision volumes
// and graphics in agreement. SetBicho ties the door to its owner, then PostInit works out width,
// angles and heights and builds the rest. Mensaje asks for changes; EntraEstado does the work of
// entering a state, and Update turns the leaves through Gira and CopiaAngulos until Contador
// reaches its goal. The polygon is asked to shut when closing begins and opens only when opening
// ends. The door stays on the execution list while it moves, has sparks or waits for its polygon
// change.
constexpr const char* kTiposPuertaSector[] = {
    "PUERTA", "TRAMPILLA_SUBMARINA",       "PASO_ENTRE_INTERIORES", "AGUJERO",
    "AVION",  "PUERTA_SUBMARINA_AGACHADO", "PUERTA_ACUATICA",       "PUERTA_ESCALA"};

// A door whose far end the map places elsewhere.
struct ArregloPuertaSector {
    const char* token;
    float baseP1[3];
};
constexpr ArregloPuertaSector kArreglosPuertaSector[] = {{"PUS_HLD14_8", {-147, -85, -41}}};

// The order template of an electric shock.
constexpr int32_t kPlantillaDescargaPuerta = 22;
constexpr int32_t kTipoChispaPuerta = 5;

float Dist2Puerta(const float a[3], const float b[3]) {
    const float d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
}

bool MismoSectorPuerta(const PoligonoSuelo* a, const PoligonoSuelo* b) {
    return a && b && a->GetSector() && a->GetSector() == b->GetSector();
}

bool FloatsPuerta(int grabar, StreamGrabacion* s, float* v, int32_t n) {
    for (int32_t i = 0; i < n; i++) s->SerializaFloat(grabar, v[i]);
    return !s->HayError();
}

// n can be at most 4, the size of the buffer; on load the bytes are read and dropped.
bool RellenoPuerta(int grabar, StreamGrabacion* s, int32_t n) {
    uint8_t cero[4] = {};
    s->Serializa(grabar, cero, n);
    return !s->HayError();
}

// Polygons the access walk may not enter: automatic transfers.
bool FiltroAccesoPuerta(const PoligonoSuelo* p) { return p && !(p->flags & (0x800000u | 0x1000000u)); }

} // namespace

ComporPuertaSector::~ComporPuertaSector() {
    if (activo) ComporPuertaSector::Libera();
    LiberaChispas();
    aleatorio.Clear();
    DestroyBase();
}

// Volumes must leave the world before they are destroyed, so they go first. Pasos returns to
// kPasosGiro, which gives back the steps a forced door had lost.
void ComporPuertaSector::ResetCampos() {
    QuitaVolumenes();
    LiberaChispas();
    datos = DatosPuertaSector{};
    EstadoPuerta = CERRADA;
    ABIERTA_ = 0;
    std::memset(ABIFILE, 0, sizeof ABIFILE);
    ALTO = GROSOR = 0;
    std::memset(BASE_P0, 0, sizeof BASE_P0);
    std::memset(BASE_P1, 0, sizeof BASE_P1);
    CAMBIA_FLAG_OCLUSOR = 0;
    DOBLE = 0;
    Anchura = 0;
    Pasos = kPasosGiro;
    Contador = 0;
    AnguloCerrado1 = AnguloCerrado2 = 0;
    AlturaAbierta = AlturaCerrada = AlturaActual = 0;
    aleatorio.Clear();
    for (ObjetoGrafico& h : hojas) h.Libera();
    angulosHoja[0] = angulosHoja[1] = 0;
    pasosAbierta = 0;
    cierrePendiente = 0;
    respuesta = 0;
}

// Only reads values: angles, leaves, volumes and the polygon wait for PostInit, when the owner is
// known. A failed sound load returns its code with the fields already read.
int ComporPuertaSector::Init(NodoMsb* p) {
    Libera();
    ResetCampos();
    if (int r = Compor::Init(p)) return r;
    if (p) {
        p->GetCadenaTag("ABIFILE", ABIFILE, sizeof ABIFILE, "");
        ALTO = p->GetFloatTag("ALTO", 0);
        GROSOR = p->GetFloatTag("GROSOR", 0);
        p->GetVector3Tag("BASE_P0", BASE_P0[0], BASE_P0[1], BASE_P0[2], 0, 0, 0);
        p->GetVector3Tag("BASE_P1", BASE_P1[0], BASE_P1[1], BASE_P1[2], 0, 0, 0);
        ABIERTA_ = p->GetBoolTag("ABIERTA", false);
        DOBLE = p->GetBoolTag("DOBLE", false);
        CAMBIA_FLAG_OCLUSOR = p->GetBoolTag("CAMBIA_FLAG_OCLUSOR", true);
        datos.Bloqueada = p->GetBoolTag("BLOQUEADA", false);
        // For the sided tags presence is enough; their value is not read.
        if (p->FindTag("BLOQUEADA_DERECHA") || p->FindTag("BLOQUEADA_IZQUIERDA")) datos.Bloqueada = 1;
        datos.Forzable = p->GetBoolTag("FORZABLE", false);
        if (p->FindTag("FORZABLE_DERECHA") || p->FindTag("FORZABLE_IZQUIERDA")) datos.Forzable = 1;
        char tipo[40] = {};
        p->GetCadenaTag("TIPO_PUERTA", tipo, sizeof tipo, "PUERTA");
        // The index in kTiposPuertaSector is the stored type and goes into saves, so the order of
        // that table must not change. A name not in it leaves the default type.
        for (int32_t i = 0; i < int32_t(std::size(kTiposPuertaSector)); i++)
            if (std::strcmp(tipo, kTiposPuertaSector[i]) == 0) datos.TipoPuerta = i;
    }
    for (const char* c : {"ABPT", "CEPU", "PTZO"})
        if (int r = PrecargaSonido(IdCuatroLetras(c))) return r;
    return 0;
}

// The far end is replaced here, before PostInit derives width, angles and access points from it.
int ComporPuertaSector::SetBicho(Bicho* dueno) {
    if (dueno)
        for (const ArregloPuertaSector& a : kArreglosPuertaSector)
            if (const char* t = dueno->GetNombreToken(); t && std::strcmp(t, a.token) == 0)
                std::memcpy(BASE_P1, a.baseP1, sizeof BASE_P1);
    if (int r = Compor::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    dueno->tipo = kTipo;
    dueno->datosTipo = &datos;
    dueno->flagsB |= 0x400000u;
    PonFlagsPoligono(dueno->poligono, kFlagsPoligonoPuerta);
    datos.BichoPuerta = dueno;
    return 0;
}

void ComporPuertaSector::QuitaBicho() {
    if (bicho) {
        // Cleared only while it still points at this door's data, so that of another component
        // survives.
        if (bicho->datosTipo == &datos) bicho->tipo = 0, bicho->datosTipo = nullptr;
        bicho->flagsB &= ~0x400000u;
        QuitaFlagsPoligono(bicho->poligono, 0x02000000u);
        if (g_Mundo) g_Mundo->QuitaBichoSector(bicho);
        SaleDeEjecucion();
        // A closing still waiting in the world would shut the polygon after the door is gone.
        if (g_Mundo && bicho->poligono) g_Mundo->CancelaCambioAplazado(bicho->poligono);
    }
    Compor::QuitaBicho();
}

// The order matters. Gira(0) sets the leaf angles that CreaHojas and CreaVolumenes copy, Centro
// must be known before ColocaPuntosAcceso, and the starting state comes last because it acts on
// leaves, volumes and polygon.
void ComporPuertaSector::PostInit() {
    if (!bicho) return;
    const int32_t marcas = g_Mundo && g_Mundo->gestoresMapa && g_Mundo->gestoresMapa->puertas
                               ? g_Mundo->gestoresMapa->puertas->GetFlagsPuerta(bicho->GetNombreToken())
                               : -1;
    // A negative result keeps what Init read; otherwise the manager's marks replace it, the
    // starting position included.
    if (marcas >= 0) {
        datos.Candada = (marcas & GestorPuertas::CANDADA) != 0;
        datos.Electrificable = (marcas & GestorPuertas::ELECTRIFICABLE) != 0;
        datos.Electrificada = (marcas & GestorPuertas::ELECTRIFICADA) != 0;
        ABIERTA_ = (marcas & GestorPuertas::EMPIEZA_ABIERTA) != 0;
    }
    if (PoligonoSuelo* p = bicho->poligono) {
        AlturaAbierta = AlturaActual = p->GetAlturaEn(bicho->pos[0], bicho->pos[1]);
        // The greatest end height across the polygon's twinned edges; the open height when none.
        bool alguna = false;
        AlturaCerrada = FLT_MIN;
        for (int32_t i = 0; i < p->GetNumAristas(); i++)
            if (const AristaPoligono* g = p->GetArista(i)->gemela) {
                alguna = true;
                AlturaCerrada = std::fmax(AlturaCerrada, std::fmax(g->h0, g->h1));
            }
        if (!alguna) AlturaCerrada = AlturaAbierta;
    }
    const float d[3] = {BASE_P1[0] - BASE_P0[0], BASE_P1[1] - BASE_P0[1], BASE_P1[2] - BASE_P0[2]};
    Anchura = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Leaf 0 points from BASE_P0 to BASE_P1 and leaf 1 back again, so the closed angles are half a
    // turn apart. Only x and y count here, while Anchura also includes any difference in height.
    AnguloCerrado1 = uint32_t(int64_t(std::atan2(double(d[1]), double(d[0])) * kRadianesABinario));
    AnguloCerrado2 = uint32_t(int64_t(std::atan2(double(-d[1]), double(-d[0])) * kRadianesABinario));
    pasosAbierta = 0;
    Gira(0);
    for (int k = 0; k < 3; k++) {
        datos.Bisagra[k] = BASE_P0[k];
        datos.Centro[k] = (BASE_P0[k] + BASE_P1[k]) * 0.5f;
    }
    CreaHojas();
    ColocaPuntosAcceso();
    datos.ResultadoCercano.poligono = nullptr;
    datos.AnguloApertura = 0;
    if (g_Mundo) g_Mundo->AddBichoSector(bicho);
    CreaVolumenes();
    if (ABIERTA_) {
        // EntraEstado copies angles that are still the closed ones, so they are turned and copied
        // once more afterwards.
        EntraEstado(ABIERTA);
        Gira(kPasosGiro);
        CopiaAngulos();
        datos.AnguloApertura = angulosHoja[0] - AnguloCerrado1;
        datos.EstadoMovimiento = DatosPuertaSector::MOV_ABIERTA;
    } else {
        EntraEstado(CERRADA);
        // Entering CERRADA does not touch the polygon, since a normal closing has already asked
        // for that; a door that starts closed must do it here.
        PoligonoCerrado();
    }
    Luces(1);
    aleatorio.SetSemillaNombre(bicho->GetNombreToken());
}

// A leaf that cannot be created is left out, and the code that moves leaves tests creado. A double
// door gives each leaf half the width: 200 across makes two of 100.
void ComporPuertaSector::CreaHojas() {
    for (int i = 0; i < (DOBLE ? 2 : 1); i++) {
        ObjetoGrafico& h = hojas[i];
        if (h.Crea(bicho->escenario, ABIFILE, ObjetoGrafico::SIN_SOMBRA)) continue;
        h.SetPosicion(i == 0 ? BASE_P0 : BASE_P1, angulosHoja[i]);
        // The leaf's collision rectangle, as its length and height.
        const float largo = DOBLE ? Anchura * 0.5f : Anchura;
        h.SetCilindro(int32_t(largo), int32_t(ALTO));
    }
}

// Places a point on each side, 40 units from the centre along the horizontal normal. For BASE_P0
// (0,0) and BASE_P1 (100,0) the normal is (0,-1), so PuntoAcceso1 is aimed at (50,-40) and
// PuntoAcceso2 at (50,40). Coincident ends give a zero normal, and the points are then aimed at
// the centre itself.
void ComporPuertaSector::ColocaPuntosAcceso() {
    const float* c = datos.Centro;
    const float u[3] = {BASE_P0[0] - BASE_P1[0], BASE_P0[1] - BASE_P1[1], BASE_P0[2] - BASE_P1[2]};
    const float l = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    const float n[2] = {l > 0 ? -u[1] / l : 0.0f, l > 0 ? u[0] / l : 0.0f};
    ::Sector* sector = bicho->poligono ? bicho->poligono->GetSector() : nullptr;
    PoligonoSuelo* pc = sector ? sector->FindPoligonoZ(c[0], c[1], c[2]) : nullptr;
    auto Coloca = [&](PosMundo& out, float dist) {
        const float t[3] = {c[0] + dist * n[0], c[1] + dist * n[1], c[2]};
        // The fallback when no polygon is found: the plain point at the centre's height, with no
        // polygon.
        out = PosMundo{t[0], t[1], t[2], nullptr};
        if (!pc) return;
        const float dx = t[0] - c[0], dy = t[1] - c[1];
        AristaPoligono* a = nullptr;
        // The point belongs to the polygon across the edge where the line from the centre leaves
        // the door's own; with no neighbour there the fallback stands.
        pc->FindAristaSalida(c[0], c[1], dx, dy, &a);
        PoligonoSuelo* vecino = a ? a->vecino : nullptr;
        if (!vecino) return;
        out.poligono = vecino;
        if (vecino->ContienePunto(t[0], t[1])) return;
        AristaPoligono* b = nullptr;
        // The target lies past the neighbour, so the line is cut where it leaves it. s is a
        // fraction of the full offset: 0.6 with a distance of 40 puts the point 24 from the
        // centre, and it is then drawn inwards off the edge.
        const float s = vecino->FindAristaSalida(c[0], c[1], dx, dy, &b);
        if (!b || s == kSinCorte) return;
        float x = c[0] + s * dx, y = c[1] + s * dy;
        const float z = vecino->GetAlturaEn(x, y);
        vecino->AcercaPuntoAlCentro(x, y);
        out.x = x, out.y = y, out.z = z;
    };
    Coloca(datos.PuntoAcceso1, 40);
    Coloca(datos.PuntoAcceso2, -40);
    Coloca(datos.ResultadoAcceso, 10);
}

// Drops the old pair first, so it can run both at PostInit and after a load. A single door also
// gets both volumes, one hinged at each end. The world receives a bare pointer while the door
// keeps ownership, so QuitaVolumenes must take each one out before destroying it.
void ComporPuertaSector::CreaVolumenes() {
    QuitaVolumenes();
    if (!bicho) return;
    for (int i = 0; i < 2; i++) {
        auto v = std::make_unique<VolumenEspecial>();
        const float w = Anchura;
        const Vertice2D r0[4] = {{0, 5}, {w, 5}, {w, -5}, {0, -5}};
        const Vertice2D r1[4] = {{w, 5}, {w, -5}, {0, -5}, {0, 5}};
        if (v->forma.SetContorno(ALTO, 4, i == 0 ? r0 : r1)) continue;
        v->flags = VolumenEspecial::kBloqueaVision | VolumenEspecial::kEnEventos;
        std::memcpy(v->pos, i == 0 ? BASE_P0 : BASE_P1, sizeof v->pos);
        v->angulo = angulosHoja[i];
        v->sector = bicho->escenario;
        std::memcpy(v->posDueno, bicho->pos, sizeof v->posDueno);
        // The hinge's polygon, walked to from the door's own; the door's when none is found.
        v->poligonoDueno = bicho->poligono;
        const Sector* s = g_Mundo && bicho->escenario >= 0 ? g_Mundo->GetSector(uint32_t(bicho->escenario)) : nullptr;
        if (s && bicho->poligono) v->poligono = s->FindPoligonoDesde(bicho->pos, v->pos, bicho->poligono);
        if (g_Mundo) g_Mundo->AddVolumenEspecial(v.get());
        volumenes[i] = std::move(v);
    }
    datos.VolumenAcceso = volumenes[DOBLE ? 1 : 0].get();
}

void ComporPuertaSector::QuitaVolumenes() {
    for (auto& v : volumenes) {
        if (v && g_Mundo) g_Mundo->QuitaVolumenEspecial(v.get());
        v.reset();
    }
    datos.VolumenAcceso = nullptr;
}

void ComporPuertaSector::Libera() {
    if (activo) {
        QuitaVolumenes();
        LiberaChispas();
    }
    Compor::Libera();
}

void ComporPuertaSector::LiberaChispas() {
    chispas.reset();
    registrosChispas.clear();
}

void ComporPuertaSector::Sonido(const char (&codigo)[5], float volumen3d, float volumen2d) {
    if (!bicho) return;
    float volumen = volumen3d;
    if (g_Mundo)
        if (Escenario* e = g_Mundo->GetEscenario(bicho->escenario); e && e->tipo != Escenario::TIPO_3D)
            volumen = volumen2d;
    PlaySonidoEnPos(IdCuatroLetras(codigo), Vec3{bicho->pos[0], bicho->pos[1], bicho->pos[2]}, bicho->escenario,
                    nullptr, volumen);
}

void ComporPuertaSector::EntraEnEjecucion() {
    if (g_Mundo && bicho && !(bicho->listasMundo & LISTA_EJEC)) g_Mundo->AddBichoAListas(bicho, LISTA_EJEC);
}

void ComporPuertaSector::SaleDeEjecucion() {
    if (g_Mundo && bicho && (bicho->listasMundo & LISTA_EJEC)) g_Mundo->QuitaBichoDeListas(bicho, LISTA_EJEC);
}

void ComporPuertaSector::Luces(uint8_t on) {
    for (ObjetoGrafico& h : hojas)
        if (h.creado) h.SetLuces(on ? 0xFF : 0);
}

// angulosHoja is the source of the angles; volumes, leaves and the selection zone hold copies. A
// turn made by Gira needs this call after it, or collision and drawing stay at the previous step.
void ComporPuertaSector::CopiaAngulos() {
    for (int i = 0; i < 2; i++) {
        if (volumenes[i]) volumenes[i]->angulo = angulosHoja[i];
        if (hojas[i].creado) hojas[i].SetPosicion(i == 0 ? BASE_P0 : BASE_P1, angulosHoja[i]);
    }
    if (auto* z = bicho ? dynamic_cast<Puertas*>(bicho->zonaSeleccion) : nullptr) {
        z->anguloHoja[0] = angulosHoja[0];
        if (DOBLE) z->anguloHoja[1] = angulosHoja[1];
    }
}

void ComporPuertaSector::Gira(int32_t pasos) {
    // From the count of steps the leaves stand open, so that twelve steps make exactly a quarter turn.
    pasosAbierta += pasos;
    // Since the angle is rebuilt from the total, five steps out and five back return exactly to
    // the closed angle, with no rounding left over. Leaf 1 turns the other way.
    const uint32_t giro = uint32_t(int64_t(std::llround(double(pasosAbierta) * kGradosPaso * kGradosABinario)));
    angulosHoja[0] = AnguloCerrado1 + giro;
    angulosHoja[1] = AnguloCerrado2 - giro;
}

// EstadoPuerta changes only at the end, because the cases look at the state being left. An unknown
// state changes nothing.
void ComporPuertaSector::EntraEstado(int32_t estado) {
    switch (estado) {
        case ABRIENDO:
            if (EstadoPuerta == ABRIENDO) return;
            EntraEnEjecucion();
            Sonido("ABPT", 0.75f, 0.75f);
            // Reversing in mid swing leaves only the steps already made. With Pasos 12, a door 5
            // steps into closing starts at 7 and opens through the 5 it had lost.
            Contador = EstadoPuerta == CERRANDO ? Pasos - Contador : 0;
            Luces(0);
            datos.EstadoMovimiento = DatosPuertaSector::MOV_ABRIENDO;
            break;
        case CERRANDO:
            if (EstadoPuerta == CERRANDO) return;
            EntraEnEjecucion();
            Sonido("CEPU", 0.75f, 0.75f);
            Contador = EstadoPuerta == ABRIENDO ? Pasos - Contador : 0;
            // The polygon is asked to shut at the start of the swing, not at its end.
            PidePoligonoCerrado();
            datos.Abierta = 0;
            Luces(0);
            datos.EstadoMovimiento = DatosPuertaSector::MOV_CERRANDO;
            break;
        case ABIERTA:
            PoligonoAbierto();
            datos.Abierta = 1;
            CopiaAngulos();
            Luces(1);
            datos.EstadoMovimiento = DatosPuertaSector::MOV_ABIERTA;
            if (GestorActivaciones* a = GetActivacionesMundo())
                a->AvisaCambioPoligono(bicho ? bicho->poligono : nullptr);
            if (registrosChispas.empty()) SaleDeEjecucion();
            break;
        case CERRADA:
            datos.Abierta = 0;
            CopiaAngulos();
            Luces(1);
            datos.EstadoMovimiento = DatosPuertaSector::MOV_CERRADA;
            if (registrosChispas.empty() && !cierrePendiente) SaleDeEjecucion();
            break;
        case FORZADA:
            datos.Bloqueada = datos.Forzable = 0;
            Contador = 0;
            // A door forced again stops losing steps once it has none left.
            if (Pasos >= 2) Pasos -= 2;
            Luces(0);
            EntraEnEjecucion();
            break;
        default: return;
    }
    EstadoPuerta = estado;
}

// AlturaActual follows the plane, so a save can put the polygon back at the same height.
void ComporPuertaSector::NivelaPoligono(float altura) {
    PoligonoSuelo* p = bicho ? bicho->poligono : nullptr;
    if (!p) return;
    p->SetPlano(altura);
    AlturaActual = altura;
}

void ComporPuertaSector::PoligonoAbierto() {
    PoligonoSuelo* p = bicho ? bicho->poligono : nullptr;
    if (!p) return;
    // A closing still waiting must not shut the opened door.
    cierrePendiente = 0;
    if (g_Mundo) g_Mundo->CancelaCambioAplazado(p);
    NivelaPoligono(AlturaAbierta);
    QuitaFlagsPoligono(p, kPuertaCerrada | (CAMBIA_FLAG_OCLUSOR ? PoligonoSuelo::kOclusor : 0u));
    PonFlagsPoligono(p, PoligonoSuelo::kTransitable);
}

void ComporPuertaSector::PoligonoCerrado() {
    PoligonoSuelo* p = bicho ? bicho->poligono : nullptr;
    if (!p) return;
    NivelaPoligono(AlturaCerrada);
    QuitaFlagsPoligono(p, PoligonoSuelo::kTransitable);
    PonFlagsPoligono(p, kPuertaCerrada | (CAMBIA_FLAG_OCLUSOR ? PoligonoSuelo::kOclusor : 0u));
}

// The height changes at once, but the flags go through the world as a deferred change. Without a
// world they are set directly.
void ComporPuertaSector::PidePoligonoCerrado() {
    PoligonoSuelo* p = bicho ? bicho->poligono : nullptr;
    if (!p) return;
    NivelaPoligono(AlturaCerrada);
    const uint32_t bits = kPuertaCerrada | (CAMBIA_FLAG_OCLUSOR ? PoligonoSuelo::kOclusor : 0u);
    if (!g_Mundo) {
        PoligonoCerrado();
        return;
    }
    // Refused while the world walks its list: asked again on the next tick.
    cierrePendiente = g_Mundo->AplazaCambioPoligono(p, datos.PuntoAcceso1.poligono, bits, 1) ? 0 : 1;
}

// Moves one step per tick. The counter is tested again after the step, so the last step and the
// new state fall in the same tick, and a door with no steps left goes straight to its end state.
void ComporPuertaSector::Update() {
    if (cierrePendiente && EstadoPuerta != ABRIENDO && EstadoPuerta != ABIERTA) PidePoligonoCerrado();
    switch (EstadoPuerta) {
        case ABRIENDO:
            if (Contador < Pasos) {
                Gira(1);
                CopiaAngulos();
                Contador++;
            }
            if (Contador >= Pasos) EntraEstado(ABIERTA);
            break;
        case CERRANDO:
            if (Contador < Pasos) {
                Gira(-1);
                CopiaAngulos();
                Contador++;
            }
            if (Contador >= Pasos) {
                Sonido("PTZO", 0.75f, 0.35f);
                EntraEstado(CERRADA);
            }
            break;
        case FORZADA:
            // A forced door turns two steps and then counts as CERRADA although it stands ajar.
            if (Contador < 2) {
                Gira(1);
                CopiaAngulos();
                Contador++;
            }
            if (Contador >= 2) EntraEstado(CERRADA);
            break;
        default: break;
    }
    if (chispas) ActualizaChispas();
    datos.AnguloApertura = angulosHoja[0] - AnguloCerrado1;
    for (ObjetoGrafico& h : hojas)
        if (h.creado) h.Actualiza();
    // EntraEstado keeps the door listed while sparks or a waiting closing remain; this takes it
    // off once they end.
    if (!cierrePendiente && registrosChispas.empty() && (EstadoPuerta == ABIERTA || EstadoPuerta == CERRADA))
        SaleDeEjecucion();
}

// What parametro holds depends on the event: the character for opening and closing, the address of
// a result byte for MSG_APAGAR and MSG_ENCENDER. Hence personaje may be used only for the first
// two.
void ComporPuertaSector::Mensaje(int32_t evento, intptr_t parametro) {
    respuesta = 0;
    Bicho* personaje = reinterpret_cast<Bicho*>(parametro);
    switch (evento) {
        case MSG_PUERTA_FORZADA: EntraEstado(FORZADA); break;
        case MSG_ABRIR:
            // A live door shocks the character instead of moving. Without a character the message
            // has no effect.
            if (datos.Electrificable && datos.Electrificada) {
                if (personaje) respuesta = Descarga(personaje) ? 1 : 0;
                break;
            }
            EntraEstado(ABRIENDO);
            break;
        case MSG_CERRAR:
            if (datos.Electrificable && datos.Electrificada) {
                if (personaje) respuesta = Descarga(personaje) ? 1 : 0;
                break;
            }
            EntraEstado(CERRANDO);
            break;
        case MSG_ATRANCAR:
            datos.Atrancada = 1;
            if (datos.Abierta) EntraEstado(CERRANDO);
            break;
        case MSG_DESATRANCAR: datos.Atrancada = 0; break;
        case MSG_CANDADO_QUITADO: datos.Candada = 0; break;
        case MSG_APAGAR:
            if (datos.Electrificable && datos.Electrificada) {
                datos.Electrificada = 0;
                respuesta = 1;
            }
            if (parametro) *reinterpret_cast<uint8_t*>(parametro) = uint8_t(respuesta);
            break;
        case MSG_ENCENDER:
            // respuesta and the byte answer opposite questions: respuesta is 1 when the current
            // was already on, the byte is 1 when this message turned it on. A door that cannot be
            // electrified gives 0 in both.
            if (datos.Electrificable) {
                if (datos.Electrificada)
                    respuesta = 1;
                else
                    datos.Electrificada = 1;
            }
            if (parametro) *reinterpret_cast<uint8_t*>(parametro) = uint8_t(respuesta == 0 && datos.Electrificable);
            break;
        default: break;
    }
}

float ComporPuertaSector::Aleatorio01() { return float(aleatorio.Next()) / float(aleatorio.GetMax()); }

// The shock is an impact message with the door as the shooter. orden and m live on this stack, so
// the receiver can use them only during NotifyEvento. The result tells whether the shock was sent,
// not whether sparks were made.
bool ComporPuertaSector::Descarga(Bicho* personaje) {
    if (!bicho || !personaje) return false;
    PlantillaOrden orden;
    orden.Set(kPlantillaDescargaPuerta);
    MensajeImpacto m;
    m.tirador = bicho;
    m.plantilla = &orden;
    std::memcpy(m.pos, bicho->pos, sizeof m.pos);
    m.poligono = bicho->poligono;
    personaje->NotifyEvento(MSG_IMPACTO, reinterpret_cast<intptr_t>(&m));
    // Sparks from an earlier shock are left to finish; only the impact repeats.
    if (chispas) return true;
    const float medio[3] = {(personaje->pos[0] + bicho->pos[0]) * 0.5f, (personaje->pos[1] + bicho->pos[1]) * 0.5f,
                            (personaje->pos[2] + bicho->pos[2]) * 0.5f};
    auto e = std::make_unique<EmisorParticulas>();
    // Without a scene the sparks are skipped; the shock stands.
    if (e->Init(personaje->escenario, medio, personaje->angulo, kNumChispas, 32.0f, 70.0f, false)) return true;
    registrosChispas.clear();
    for (int32_t i = 0; i < kNumChispas; i++) {
        // Each spark aims at a point up to 3 units to the sides on each axis and 20 to 40 above
        // the midpoint, with a speed of 5 to 10. With all the random values at 0.5 the target is
        // 30 straight up and the velocity (0, 0, 7.5).
        const float objetivo[3] = {medio[0] + (Aleatorio01() * 6 - 3), medio[1] + (Aleatorio01() * 6 - 3),
                                   medio[2] + (20 + Aleatorio01() * 20)};
        float d[3] = {objetivo[0] - medio[0], objetivo[1] - medio[1], objetivo[2] - medio[2]};
        const float l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        const float v = 5 + Aleatorio01() * 5;
        const float vel[3] = {l > 0 ? d[0] / l * v : 0, l > 0 ? d[1] / l * v : 0, l > 0 ? d[2] / l * v : 0};
        e->SetParticula(uint32_t(i), kTipoChispaPuerta, medio, vel, 0, aleatorio.Next() % 5 + 3);
        e->SetValorParticula(uint32_t(i), 1);
        // Particles start switched off; ActualizaChispas wakes spark i after i ticks, so they
        // leave one after another.
        e->ApagaParticula(uint32_t(i));
        registrosChispas.push_back(Chispa{i, i, 0});
    }
    chispas = std::move(e);
    // A door at rest is off the list, and Update is what moves the sparks.
    EntraEnEjecucion();
    return true;
}

// Needs chispas set. Spark 2 counts down on two ticks and starts on the third. When the emitter
// ends, emptying the records lets Update take the door off the list.
void ComporPuertaSector::ActualizaChispas() {
    for (Chispa& c : registrosChispas) {
        if (c.retardo > 0) {
            c.retardo--;
        } else if (!c.empezada) {
            chispas->ReanudaParticula(uint32_t(c.particula));
            c.empezada = 1;
        }
    }
    chispas->Update();
    if (chispas->IsAcabado()) LiberaChispas();
}

// Starts from the fixed point PuntoAcceso2 and, on an open door, moves it to the face of the swung
// leaf when the character stands on that face's side. The reference returned points into datos,
// and the next call overwrites it.
const PosMundo& ComporPuertaSector::GetPuntoAcceso(const Bicho* personaje) {
    PosMundo r = datos.PuntoAcceso2;
    if (datos.Abierta && personaje) {
        const double a = double(datos.AnguloApertura) * (6.283185307179586 / 4294967296.0);
        const double d[2] = {datos.Centro[0] - datos.Bisagra[0], datos.Centro[1] - datos.Bisagra[1]};
        // The line from hinge to centre, turned by the opening angle, ends at the middle of the
        // leaf, and n is its normal. Hinge (0,0), centre (50,0) and a quarter turn give dr (0,50)
        // and n (-50,0): a character at negative x has lado above 0 and is aimed at (-10,50), 10
        // units off the leaf.
        const double dr[2] = {d[0] * std::cos(a) - d[1] * std::sin(a), d[0] * std::sin(a) + d[1] * std::cos(a)};
        const double n[2] = {-dr[1], dr[0]};
        const double lado =
            n[0] * (personaje->pos[0] - datos.Bisagra[0]) + n[1] * (personaje->pos[1] - datos.Bisagra[1]);
        const float m[3] = {float(datos.Bisagra[0] + dr[0]), float(datos.Bisagra[1] + dr[1]), datos.Bisagra[2]};
        PoligonoSuelo* p2 = datos.PuntoAcceso2.poligono;
        ::Sector* s = p2 ? p2->GetSector() : nullptr;
        if (lado > 0 && s) {
            const float desde[3] = {datos.PuntoAcceso2.x, datos.PuntoAcceso2.y, datos.PuntoAcceso2.z};
            if (PoligonoSuelo* pm = s->FindPoligonoDesde(desde, m, p2)) {
                const float z = pm->GetAlturaEn(m[0], m[1]);
                const double ln = std::sqrt(n[0] * n[0] + n[1] * n[1]);
                const float ini[3] = {m[0], m[1], z};
                float fin[3] = {float(m[0] + (ln > 0 ? 10 * n[0] / ln : 0)),
                                float(m[1] + (ln > 0 ? 10 * n[1] / ln : 0)), z};
                ResultadoSegmento rs;
                PoligonoSuelo* final = pm;
                // When the segment cannot be followed to its end, for instance into an automatic
                // transfer, the point reached replaces it.
                if (!s->TestSegmentoFiltro(ini, fin, pm, 0, 0, FiltroAccesoPuerta, nullptr, &rs))
                    std::memcpy(fin, rs.punto, sizeof fin);
                if (rs.poligono) final = rs.poligono;
                r = PosMundo{fin[0], fin[1], final->GetAlturaEn(fin[0], fin[1]), final};
            }
        }
    }
    if (personaje && bicho) {
        const float pr[3] = {r.x, r.y, r.z};
        // A character already closer to the door in the same sector keeps its own place rather
        // than being sent away from it.
        if (MismoSectorPuerta(personaje->poligono, r.poligono) &&
            Dist2Puerta(pr, bicho->pos) > Dist2Puerta(personaje->pos, bicho->pos))
            r = PosMundo{personaje->pos[0], personaje->pos[1], personaje->pos[2], personaje->poligono};
        else if (VolumenEspecial* v = datos.VolumenAcceso) {
            const float q[2] = {r.x, r.y};
            if (VolColision::ContienePunto(q, &v->forma, v->pos, v->angulo)) r = datos.PuntoAcceso2;
        }
    }
    datos.ResultadoAcceso = r;
    return datos.ResultadoAcceso;
}

// Works from PuntoAcceso1 and takes no account of the opening angle; a character in the same
// sector and nearer the door keeps its own position. The next call overwrites the result.
const PosMundo& ComporPuertaSector::GetPuntoCercano(const Bicho* personaje) {
    PosMundo r = datos.PuntoAcceso1;
    if (personaje && bicho && MismoSectorPuerta(personaje->poligono, r.poligono)) {
        const float pa[3] = {r.x, r.y, r.z};
        if (Dist2Puerta(personaje->pos, bicho->pos) < Dist2Puerta(pa, bicho->pos))
            r = PosMundo{personaje->pos[0], personaje->pos[1], personaje->pos[2], personaje->poligono};
    }
    datos.ResultadoCercano = r;
    return datos.ResultadoCercano;
}

// Relies on the leaf angles that Serializa rebuilt, which the new volumes copy. Volumes are not
// saved, and the polygon's plane is set again from AlturaActual.
void ComporPuertaSector::PostCargaPartida() {
    if (!bicho) return;
    NivelaPoligono(AlturaActual);
    bicho->tipo = kTipo;
    bicho->datosTipo = &datos;
    datos.BichoPuerta = bicho;
    CreaVolumenes();
    // A closing whose polygon change was still waiting asks for it again; one whose change was
    // made before the save (the polygon shut and not walkable) has nothing left to ask.
    const PoligonoSuelo* p = bicho->poligono;
    const bool hecho = p && (p->flags & kPuertaCerrada) && !(p->flags & PoligonoSuelo::kTransitable);
    if (EstadoPuerta == CERRANDO && !hecho) PidePoligonoCerrado();
    aleatorio.SetSemillaNombre(bicho->GetNombreToken());
}

// Field order and padding are the save format. DOBLE must be read here before Serializa can tell
// whether a second leaf follows.
bool ComporPuertaSector::SerializaBloque(int g, StreamGrabacion* s) {
    s->SerializaInt32(g, EstadoPuerta);
    s->SerializaUint8(g, ABIERTA_);
    s->Serializa(g, ABIFILE, sizeof ABIFILE);
    RellenoPuerta(g, s, 3);
    s->SerializaFloat(g, ALTO);
    s->SerializaFloat(g, Anchura);
    s->SerializaFloat(g, GROSOR);
    s->SerializaInt32(g, Pasos);
    FloatsPuerta(g, s, BASE_P0, 3);
    FloatsPuerta(g, s, BASE_P1, 3);
    s->SerializaInt32(g, Contador);
    s->SerializaUint32(g, AnguloCerrado1);
    s->SerializaUint32(g, AnguloCerrado2);
    s->SerializaUint8(g, CAMBIA_FLAG_OCLUSOR);
    RellenoPuerta(g, s, 3);
    s->SerializaFloat(g, AlturaAbierta);
    s->SerializaFloat(g, AlturaCerrada);
    s->SerializaFloat(g, AlturaActual);
    s->SerializaUint8(g, DOBLE);
    if (s->HayError()) return false;
    if (!g) {
        ABIFILE[sizeof ABIFILE - 1] = 0;
        if (EstadoPuerta < ABRIENDO || EstadoPuerta > FORZADA)
            return s->MarcaError("sector door state out of range"), false;
        // Contador is held to kPasosGiro and not to Pasos: forcing a door with 2 steps left makes
        // Pasos 0 while Contador runs to 2.
        if (Pasos < 0 || Pasos > kPasosGiro || Contador < 0 || Contador > kPasosGiro)
            return s->MarcaError("sector door step count out of range"), false;
        ABIERTA_ = ABIERTA_ != 0;
        CAMBIA_FLAG_OCLUSOR = CAMBIA_FLAG_OCLUSOR != 0;
        DOBLE = DOBLE != 0;
    }
    return true;
}

int ComporPuertaSector::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        Libera();
        ResetCampos();
        bicho = nullptr;
    }
    if (Compor::Serializa(grabar, s)) return 1;
    if (!activo) return 0;
    // Does by hand what Libera does only for an active door.
    auto Falla = [&] {
        QuitaVolumenes();
        LiberaChispas();
        Compor::Libera();
        return 1;
    };
    DatosPuertaSector& d = datos;
    // Seven flags and a filler byte, in a fixed order that the load below must follow. Loaded
    // values are reduced to 0 or 1.
    uint8_t cabeza[8] = {d.Abierta,        d.Bloqueada,     d.Forzable, d.Atrancada,
                         d.Electrificable, d.Electrificada, d.Candada,  0};
    s->Serializa(grabar, cabeza, 8);
    s->SerializaInt32(grabar, d.EstadoMovimiento);
    s->SerializaInt32(grabar, d.TipoPuerta);
    if (s->HayError()) return Falla();
    if (!grabar) {
        d.Abierta = cabeza[0] != 0, d.Bloqueada = cabeza[1] != 0, d.Forzable = cabeza[2] != 0;
        d.Atrancada = cabeza[3] != 0, d.Electrificable = cabeza[4] != 0, d.Electrificada = cabeza[5] != 0;
        d.Candada = cabeza[6] != 0;
    }
    if (SerializaPosMundo(grabar, d.PuntoAcceso1, s) || SerializaPosMundo(grabar, d.PuntoAcceso2, s) ||
        !FloatsPuerta(grabar, s, d.Bisagra, 3) || !FloatsPuerta(grabar, s, d.Centro, 3) ||
        SerializaPosMundo(grabar, d.ResultadoAcceso, s) || SerializaPosMundo(grabar, d.ResultadoCercano, s))
        return Falla();
    s->SerializaUint32(grabar, d.AnguloApertura);
    if (s->HayError()) return Falla();
    if (hojas[0].SerializaCampos(grabar, s) || hojas[0].Serializa(grabar, s)) return Falla();
    if (!SerializaBloque(grabar, s)) return Falla();
    if (DOBLE && (hojas[1].SerializaCampos(grabar, s) || hojas[1].Serializa(grabar, s))) return Falla();
    if (!grabar) {
        // The step count is not saved. It comes back from the opening angle, read as signed so
        // that a small negative angle stays small, and rounded to undo the rounding in Gira.
        // Gira(0) then rebuilds both leaf angles from the closed ones just read.
        pasosAbierta = int32_t(std::llround(double(int32_t(d.AnguloApertura)) / (kGradosPaso * kGradosABinario)));
        Gira(0);
        d.BichoPuerta = bicho;
        if (bicho) bicho->tipo = kTipo, bicho->datosTipo = &datos;
    }
    return 0;
}
