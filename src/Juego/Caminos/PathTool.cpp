// The path tool: its table of live tools, go-to requests, the per-tick follower step, the
// notifications of changed polygons and the saved record.
#include "Juego/Caminos/PathTool.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/BuscadorCaminos.h"
#include "Juego/Caminos/OrdenesMotor.h"
#include "Juego/Caminos/RefinadorCamino.h"
#include "Juego/Caminos/ResultadoCamino.h"
#include "Juego/Caminos/TiposMovimiento.h"
#include "Juego/Caminos/TramoCamino.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

PathTool** g_tabla = nullptr;
int32_t g_capacidad = 0;
int32_t g_numVivos = 0;

constexpr char kEtiqueta[4] = {'P', 'A', 'T', 'H'};

// A saved presence word: 0 absent, 1 present; anything else does not fit.
bool PresenciaValida(uint32_t p) { return p == 0 || p == 1; }

// A change ahead on the tool's leg (2) or at its current step (4) makes it plan again.
bool AfectaAlTramo(int32_t posicion) { return posicion == 2 || posicion == 4; }

template <class F> void ParaCadaVivo(F f) {
    for (int32_t i = 0; i < g_numVivos; i++)
        if (PathTool* t = g_tabla[i]) f(t);
}

} // namespace

int PathTool::InitTabla(int32_t capacidad) {
    LiberaTabla();
    if (capacidad <= 0) return 1;
    g_tabla = new (std::nothrow) PathTool*[size_t(capacidad)]();
    if (!g_tabla) return 1;
    g_capacidad = capacidad;
    return 0;
}

void PathTool::LiberaTabla() {
    delete[] g_tabla;
    g_tabla = nullptr;
    g_capacidad = 0;
    g_numVivos = 0;
}

int PathTool::Crea(PathTool** slot) {
    if (!slot || !g_tabla || g_numVivos >= g_capacidad || g_tabla[g_numVivos]) return 1;
    PathTool* p = new (std::nothrow) PathTool;
    *slot = p;
    if (!p) return 1;
    p->indice_ = g_numVivos;
    p->registrado = 1;
    g_tabla[g_numVivos++] = p;
    return 0;
}

void PathTool::Destruye(PathTool** slot) {
    if (!slot || !*slot) return;
    PathTool* p = *slot;
    int32_t i = 0;
    while (i < g_numVivos && g_tabla[i] != p) i++;
    if (i >= g_numVivos) return;
    if (i != g_numVivos - 1) {
        g_tabla[i] = g_tabla[g_numVivos - 1];
        if (g_tabla[i]) g_tabla[i]->indice_ = i, g_tabla[i]->registrado = 1;
    }
    g_tabla[--g_numVivos] = nullptr;
    p->quitado = 1;
    delete p;
    *slot = nullptr;
}

PathTool* PathTool::GetVivo(int32_t indice) {
    return g_tabla && indice >= 0 && indice < g_numVivos ? g_tabla[indice] : nullptr;
}

int32_t PathTool::GetNumVivos() { return g_numVivos; }

PathTool::~PathTool() { LiberaPartes(); }

void PathTool::LiberaPartes() {
    for (TramoCamino* t : tramosRuta) delete t;
    tramosRuta.clear();
    modoRuta = 0;
    delete resultado;
    delete tramo;
    delete refinador;
    resultado = nullptr;
    tramo = nullptr;
    refinador = nullptr;
}

void PathTool::Limpia() {
    LiberaPartes();
    listo = 0;
    estado = PARADO;
    tipoMovimiento = 0;
    duenoPuesto = 0;
    sinTransiciones = 1;
    corriendo = 0;
    refinadorActivo = 0;
    opciones = 0;
    mostrado = 0;
    actualizaciones = 0;
    marcaTick = 1000;
}

int PathTool::Init() {
    Limpia();
    resultado = new (std::nothrow) ResultadoCamino;
    tramo = new (std::nothrow) TramoCamino;
    refinador = new (std::nothrow) RefinadorCamino;
    if (!resultado || !tramo || !refinador) {
        LiberaPartes();
        return 1;
    }
    resultado->Reset();
    tramo->Reset();
    listo = 1;
    marcaTick = 1000;
    return 0;
}

int PathTool::SetBicho(Bicho* b) {
    duenoPuesto = 0;
    if (!refinador || refinador->SetBicho(b)) return 1;
    duenoPuesto = 1;
    return 0;
}

uint8_t PathTool::ConsumeListo() {
    const uint8_t r = duenoPuesto;
    duenoPuesto = 0;
    return r;
}

Bicho* PathTool::GetBicho() const { return refinador ? refinador->dueno : nullptr; }

int PathTool::BuscaYConstruye(PoligonoSuelo* poligono, const float punto[3], float velocidad, int32_t tipo,
                              uint8_t corre, uint32_t opc, float holgura, const void* filtro) {
    Bicho* b = GetBicho();
    tipoMovimiento = tipo;
    opciones = opc;
    corriendo = corre;
    const CapacidadesMovimiento* c = static_cast<const CapacidadesMovimiento*>(filtro);
    const bool agachado = (opc & FL_USA_BUSQUEDA_ALTERNATIVA_SECTORES_SOLOAGACHADOS) && c &&
                          c->Test(PoligonoSuelo::kSoloAgachado) == 2 && b->tipoMotor != 11;
    if (b->volumen && b->volumen->GetTipo() == 1) holgura += b->volumen->GetRadio();
    resultado->Limpia();
    refinador->estado = RefinadorCamino::FALLIDO;
    if (BuscadorCaminos::BuscaCamino(b, b->poligono, b->pos, poligono, punto, *resultado, tipo, opc, c,
                                     b->bando == BANDO_ALIADO ? 1 : 0, 1, -1.0f))
        return 1;
    if (TramoCamino::Construye(b, tramo, *resultado, holgura, tipo, (opc & FL_USA_MODO_3D) != 0)) return 1;
    const TipoMovimiento* tm = GetTipoMovimiento(tipo);
    const int32_t modoTipo = tm ? tm->modo : 0;
    refinador->velocidad = velocidad;
    refinador->caminoNuevo = 1;
    refinador->corriendo = corre;
    refinador->SetTramo(tramo);
    const uint32_t modo = (sinTransiciones ? 0x1u : 0u) | ((modoTipo & 1) ? 0x2u : 0u) |
                          ((opc & FL_USA_MODO_3D) ? 0x4u : 0u) | 0x8u | ((modoTipo & 2) ? 0x10u : 0u) |
                          (agachado ? 0x20u : 0u) | (tipo == TMOV_RATA ? 0x40u : 0u);
    refinador->Inicia(0, modo);
    refinadorActivo = refinador->activo;
    estado = refinador->estado;
    return 0;
}

int PathTool::PideCamino(PoligonoSuelo* poligono, const float punto[3], float velocidad, int32_t tipo, uint8_t corre,
                         uint32_t opc, float holgura, uint8_t sinTrans) {
    if (!listo || !refinador) return 1;
    CapacidadesMovimiento filtro;
    if (poligono && punto && !poligono->ContienePunto(punto[0], punto[1])) return 1;
    Bicho* b = GetBicho();
    if (!b || !b->poligono) return 1;
    uint32_t trabajo = opc;
    if (opc & FL_USA_TRANSFERS_O_AUTOTRANSFERS_SOLO_SI_NECESARIO)
        trabajo = (opc | FL_NO_USA_AUTOTRANSFERS) & ~uint32_t(FL_USA_TRANSFERS);
    const bool permiteBloqueado =
        (opc & FL_USA_SECTORES_FUERA_MAPA) || (b->poligono->flags & PoligonoSuelo::kBloqueado);
    bool inalcanzable = !poligono || !punto;
    if (!inalcanzable && !(opc & FL_USA_MODO_3D))
        inalcanzable = std::fabs(poligono->GetAlturaEn(punto[0], punto[1]) - punto[2]) > kMaxDesnivel;
    if (MotorIsEstadoInterrumpible(b)) MotorTerminaTransicion(b);
    if (poligono == b->poligono && punto && punto[0] == b->pos[0] && punto[1] == b->pos[1] && punto[2] == b->pos[2]) {
        refinador->estado = LLEGADO;
        estado = LLEGADO;
        mostrado = 0;
        return 0;
    }
    if (b->tipoMotor == 5 && tipo == TMOV_ALEMAN) tipo = TMOV_ALEMAN_NADANDO;
    if (b->tipoMotor == 6 && tipo == TMOV_ALEMAN) {
        tipo = TMOV_ALEMAN_BUCEANDO;
        trabajo |= FL_USA_MODO_3D;
    }
    if (!punto || !poligono || poligono->FindOcupanteEnPunto(punto[0], punto[1]).IsValido()) return 1;
    const TipoMovimiento* tm = GetTipoMovimiento(tipo);
    const bool ajusta = !tm || !(tm->modo & 4);
    if (ajusta) CapacidadesMovimiento::AjustaABicho(b, &filtro, 0);
    auto falla = [&]() {
        refinador->Para();
        refinador->estado = FALLIDO;
        estado = FALLIDO;
        refinadorActivo = 0;
        return 1;
    };
    if (inalcanzable) return falla();
    if (PoligonoSuelo::AdmiteTipoMovimiento(tipo, poligono, &filtro, false, permiteBloqueado)) {
        sinTransiciones = sinTrans;
        if (BuscaYConstruye(poligono, punto, velocidad, tipo, corre, trabajo, holgura, &filtro) == 0) return 0;
    }
    if (trabajo &
        (FL_USA_BUSQUEDA_ALTERNATIVA_SECTORES_SOLOAGACHADOS | FL_USA_TRANSFERS_O_AUTOTRANSFERS_SOLO_SI_NECESARIO)) {
        uint32_t segunda = trabajo;
        if (trabajo & FL_USA_TRANSFERS_O_AUTOTRANSFERS_SOLO_SI_NECESARIO)
            segunda = (trabajo & ~uint32_t(FL_NO_USA_AUTOTRANSFERS)) | FL_USA_TRANSFERS;
        CapacidadesMovimiento otro;
        if (ajusta) CapacidadesMovimiento::AjustaABicho(b, &otro, segunda);
        if (PoligonoSuelo::AdmiteTipoMovimiento(tipo, poligono, &otro, false, permiteBloqueado) &&
            BuscaYConstruye(poligono, punto, velocidad, tipo, corre, segunda, holgura, &otro) == 0)
            return 0;
    }
    return falla();
}

int PathTool::PideCaminoEx(PoligonoSuelo* poligono, const float punto[3], float velocidad, int32_t tipo, uint8_t corre,
                           uint32_t opc, float holgura, uint8_t sinTrans, uint8_t marcaFallo, uint8_t giroPrimero) {
    if (!listo || !refinador || !poligono || !punto) return 1;
    if (!poligono->ContienePunto(punto[0], punto[1])) return 1;
    Bicho* b = GetBicho();
    if (!b || !b->poligono) return 1;
    const bool permiteBloqueado =
        (opc & FL_USA_SECTORES_FUERA_MAPA) || (b->poligono->flags & PoligonoSuelo::kBloqueado);
    const bool inalcanzable =
        !(opc & FL_USA_MODO_3D) && std::fabs(poligono->GetAlturaEn(punto[0], punto[1]) - punto[2]) > kMaxDesnivel;
    if (MotorIsEstadoInterrumpible(b)) MotorTerminaTransicion(b);
    if (poligono == b->poligono && punto[0] == b->pos[0] && punto[1] == b->pos[1] && punto[2] == b->pos[2]) {
        refinador->estado = LLEGADO;
        estado = LLEGADO;
        mostrado = 0;
        return 0;
    }
    if (b->tipoMotor == 5 && tipo == TMOV_ALEMAN) tipo = TMOV_ALEMAN_NADANDO;
    if (b->tipoMotor == 6 && tipo == TMOV_ALEMAN) {
        tipo = TMOV_ALEMAN_BUCEANDO;
        opc |= FL_USA_MODO_3D;
    }
    if (poligono->FindOcupanteEnPunto(punto[0], punto[1]).IsValido()) return 1;
    CapacidadesMovimiento filtro;
    const TipoMovimiento* tm = GetTipoMovimiento(tipo);
    if (!tm || !(tm->modo & 4)) CapacidadesMovimiento::AjustaABicho(b, &filtro, 0);
    bool hecho = false;
    if (!inalcanzable && PoligonoSuelo::AdmiteTipoMovimiento(tipo, poligono, &filtro, false, permiteBloqueado)) {
        if (b->volumen && b->volumen->GetTipo() == 1) holgura += b->volumen->GetRadio();
        resultado->Limpia();
        refinador->estado = FALLIDO;
        if (BuscadorCaminos::BuscaCaminoRecto(b, b->poligono, b->pos, poligono, punto, *resultado, tipo, opc,
                                              &filtro) == 0 &&
            TramoCamino::Construye(b, tramo, *resultado, holgura, tipo, (opc & FL_USA_MODO_3D) != 0) == 0) {
            const int32_t modoTipo = tm ? tm->modo : 0;
            refinador->velocidad = velocidad;
            refinador->caminoNuevo = 1;
            refinador->corriendo = corre;
            refinador->SetTramo(tramo);
            const uint32_t modo = (sinTrans ? 0x1u : 0u) | ((modoTipo & 1) ? 0x2u : 0u) |
                                  ((opc & FL_USA_MODO_3D) ? 0x4u : 0u) | (giroPrimero ? 0x8u : 0u) |
                                  ((modoTipo & 2) ? 0x10u : 0u) | (tipo == TMOV_RATA ? 0x40u : 0u);
            refinador->Inicia(0, modo);
            tipoMovimiento = tipo;
            opciones = opc;
            corriendo = corre;
            refinadorActivo = refinador->activo;
            estado = refinador->estado;
            sinTransiciones = sinTrans;
            hecho = true;
        }
    }
    if (hecho) return 0;
    if (marcaFallo) {
        refinador->Para();
        refinador->estado = FALLIDO;
        estado = FALLIDO;
        refinadorActivo = 0;
    }
    return 1;
}

void PathTool::Actualiza() {
    if (!refinador) return;
    const int32_t tick = GetContadorTicksCaminos();
    if (marcaTick == tick) return;
    refinador->Actualiza();
    estado = refinador->estado;
    refinadorActivo = refinador->activo;
    const Bicho* b = GetBicho();
    mostrado = estado == SIGUIENDO && b && b->vida >= 0 ? 1 : 0;
    marcaTick = tick;
    actualizaciones++;
}

void PathTool::Para() {
    if (!refinador) return;
    refinador->Para();
    estado = refinador->estado;
    refinadorActivo = refinador->activo;
    if (resultado) resultado->Limpia();
    if (tramo) tramo->Vacia();
}

int PathTool::IniciaRuta(int32_t tipo, float velocidad, uint8_t corre, uint32_t opc, float holgura, uint8_t sinTrans) {
    Bicho* b = GetBicho();
    if (!b || !b->poligono) return 1;
    modoRuta = 1;
    tipoMovimiento = tipo;
    velocidadRuta = velocidad;
    corriendo = corre;
    opciones = opc;
    holguraRuta = holgura;
    sinTransiciones = sinTrans;
    for (int i = 0; i < 3; i++) inicioRuta[i] = b->pos[i];
    poligonoInicioRuta = b->poligono;
    tramosRuta.clear();
    tramoRutaIniciado = 0;
    return 0;
}

int PathTool::AddTramo(PoligonoSuelo* poligono, const float punto[3]) {
    Bicho* b = GetBicho();
    if (!listo || !b || !modoRuta || !poligono || !punto || !poligonoInicioRuta) return 1;
    if (poligono->FindOcupanteEnPunto(punto[0], punto[1]).IsValido()) return 1;
    const bool permiteBloqueado =
        (opciones & FL_USA_SECTORES_FUERA_MAPA) || (poligonoInicioRuta->flags & PoligonoSuelo::kBloqueado);
    const bool alcanzable =
        (opciones & FL_USA_MODO_3D) || std::fabs(poligono->GetAlturaEn(punto[0], punto[1]) - punto[2]) <= kMaxDesnivel;
    CapacidadesMovimiento filtro;
    const TipoMovimiento* tm = GetTipoMovimiento(tipoMovimiento);
    if (!tm || !(tm->modo & 4)) CapacidadesMovimiento::AjustaABicho(b, &filtro, 0);
    TramoCamino* t = new (std::nothrow) TramoCamino;
    if (!t || t->Reset()) {
        delete t;
        return 1;
    }
    float holgura = holguraRuta;
    if (b->volumen && b->volumen->GetTipo() == 1) holgura += b->volumen->GetRadio();
    bool hecho = false;
    if (alcanzable && PoligonoSuelo::AdmiteTipoMovimiento(tipoMovimiento, poligono, &filtro, false, permiteBloqueado)) {
        resultado->Limpia();
        hecho =
            BuscadorCaminos::BuscaCamino(b, poligonoInicioRuta, inicioRuta, poligono, punto, *resultado, tipoMovimiento,
                                         opciones, &filtro, b->bando == BANDO_ALIADO ? 1 : 0, 1, -1.0f) == 0 &&
            TramoCamino::Construye(b, t, *resultado, holgura, tipoMovimiento, (opciones & FL_USA_MODO_3D) != 0) == 0;
    }
    if (hecho) {
        tramosRuta.push_back(t);
        return 0;
    }
    // The entry keeps the candidates' order.
    delete t;
    tramosRuta.push_back(nullptr);
    return 1;
}

TramoCamino* PathTool::GetTramoActual(int32_t flag, int32_t* indice) const {
    if (flag) return nullptr;
    TramoCamino* mejor = nullptr;
    float minimo = 3.4028235e38f;
    for (size_t i = 0; i < tramosRuta.size(); i++) {
        TramoCamino* t = tramosRuta[i];
        if (!t) continue;
        const float l = t->GetLongitud();
        if (l < minimo) {
            minimo = l;
            mejor = t;
            if (indice) *indice = int32_t(i);
        }
    }
    return mejor;
}

void PathTool::VaciaTramos() {
    modoRuta = 0;
    for (TramoCamino* t : tramosRuta) delete t;
    tramosRuta.clear();
    if (!mostrado) refinadorActivo = 0;
}

void PathTool::Reinicia() {
    if (!refinador) return;
    refinador->Frena();
    estado = refinador->estado;
    refinadorActivo = refinador->activo;
    if (resultado) resultado->Limpia();
    if (tramo) tramo->Vacia();
}

uint8_t PathTool::GetEstadoRefinador() const { return refinador ? refinador->movimientoEspecial : 0; }

PoligonoSuelo* PathTool::GetPoligonoDestino() const { return tramo ? tramo->poligonoFin : nullptr; }

const float* PathTool::GetPuntoDestino() const { return tramo && tramo->poligonoFin ? tramo->fin : nullptr; }

float PathTool::GetLongitudTramo() { return estado == SIGUIENDO && tramo ? tramo->GetLongitud() : -1.0f; }

int32_t PathTool::Posicion(uint32_t i) const {
    const uint32_t c = refinador->actual;
    return i < c ? 1 : i == c ? 2 : 4;
}

int32_t PathTool::PosicionEnTramo(const PoligonoSuelo* p) const {
    if (!tramo || !refinador || !p) return 0;
    for (uint32_t i = 0; i <= tramo->numSegmentos; i++) {
        const NodoCamino* n = tramo->GetEntrada(i);
        if (n && n->IsPoligono() && n->objeto == p) return Posicion(i);
    }
    return 0;
}

int32_t PathTool::PosicionTransfer(const Bicho* puerta) const {
    if (!tramo || !refinador || !puerta) return 0;
    for (uint32_t i = 0; i <= tramo->numSegmentos; i++) {
        const NodoCamino* n = tramo->GetEntrada(i);
        if (n && n->tipo == NODO_TRANSFER && n->objeto && n->objeto->puertaRegistrada == puerta) return Posicion(i);
    }
    return 0;
}

int32_t PathTool::PosicionEscala(const Bicho* entidad) const {
    if (!tramo || !refinador || !entidad) return 0;
    for (uint32_t i = 0; i <= tramo->numSegmentos; i++) {
        const NodoCamino* n = tramo->GetEntrada(i);
        if (!n || n->tipo != NODO_ESCALA_ARISTA || !n->objeto) continue;
        if (n->indice < 0 || n->indice >= n->objeto->GetNumAristas()) continue;
        if (n->objeto->GetArista(n->indice)->escala == entidad) return Posicion(i);
    }
    return 0;
}

void PathTool::Invalida() {
    Para();
    refinador->estado = REPLANIFICAR;
    estado = REPLANIFICAR;
}

void PathTool::AvisaTodos(const PoligonoSuelo* p) {
    ParaCadaVivo([p](PathTool* t) {
        if (AfectaAlTramo(t->PosicionEnTramo(p))) t->Invalida();
    });
}

void PathTool::AvisaCambioTodos(const Bicho* puerta) {
    ParaCadaVivo([puerta](PathTool* t) {
        if (AfectaAlTramo(t->PosicionTransfer(puerta))) t->Invalida();
    });
}

void PathTool::AvisaPuertaTodos(const Bicho* entidad) {
    ParaCadaVivo([entidad](PathTool* t) {
        if (AfectaAlTramo(t->PosicionEscala(entidad))) t->Invalida();
    });
}

void PathTool::AvisaObjetoTodos(const PoligonoSuelo* p, uint32_t cambiados) {
    if (!(cambiados & PoligonoSuelo::kTransitable)) return;
    AvisaTodos(p);
}

int PathTool::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    s->SerializaUint8(grabar, listo);
    if (s->HayError()) return 1;
    if (!listo) return 0;
    auto falla = [&](const char* motivo) {
        if (!grabar) {
            if (motivo && !s->HayError()) s->MarcaError(motivo);
            Limpia();
        }
        return 1;
    };
    char etiqueta[4];
    std::memcpy(etiqueta, kEtiqueta, 4);
    for (char& c : etiqueta) {
        uint8_t v = uint8_t(c);
        s->SerializaUint8(grabar, v);
        c = char(v);
    }
    s->SerializaInt32(grabar, estado);
    s->SerializaInt32(grabar, tipoMovimiento);
    s->SerializaUint8(grabar, duenoPuesto);
    s->SerializaUint8(grabar, sinTransiciones);
    s->SerializaUint8(grabar, corriendo);
    s->SerializaUint8(grabar, refinadorActivo);
    s->SerializaUint32(grabar, opciones);
    s->SerializaUint8(grabar, quitado);
    s->SerializaUint8(grabar, registrado);
    int32_t indice = indice_;
    s->SerializaInt32(grabar, indice);
    s->SerializaUint8(grabar, mostrado);
    s->SerializaInt32(grabar, actualizaciones);
    s->SerializaInt32(grabar, marcaTick);
    if (s->HayError()) return falla(nullptr);
    if (!grabar) {
        if (estado < PARADO || estado > REPLANIFICAR) return falla("saved path tool state out of range");
        if (!GetTipoMovimiento(tipoMovimiento)) return falla("saved path tool movement kind out of range");
        if (indice < 0 || indice >= g_capacidad || !g_tabla) return falla("saved path tool slot outside the table");
        if (g_tabla[indice] && g_tabla[indice] != this) return falla("saved path tool slot already taken");
    }
    // The parts, each behind a presence word.
    uint32_t presente[3] = {resultado ? 1u : 0u, tramo ? 1u : 0u, refinador ? 1u : 0u};
    for (int k = 0; k < 3; k++) {
        s->SerializaUint32(grabar, presente[k]);
        if (s->HayError()) return falla(nullptr);
        if (!grabar && !PresenciaValida(presente[k])) return falla("saved path tool presence word is not 0 or 1");
        if (!presente[k]) continue;
        int r = 0;
        if (k == 0) {
            if (!grabar && !resultado) resultado = new (std::nothrow) ResultadoCamino;
            r = resultado ? resultado->Serializa(grabar, s) : 1;
        } else if (k == 1) {
            if (!grabar && !tramo) tramo = new (std::nothrow) TramoCamino;
            r = tramo ? tramo->Serializa(grabar, s) : 1;
        } else {
            if (!grabar && !refinador) refinador = new (std::nothrow) RefinadorCamino;
            r = refinador ? refinador->Serializa(grabar, s) : 1;
        }
        if (r) return falla("saved path tool part does not load");
    }
    for (uint8_t c : kEtiqueta) {
        uint8_t v = c;
        s->SerializaUint8(grabar, v);
    }
    if (s->HayError()) return falla(nullptr);
    if (!grabar) {
        if (refinador && tramo) refinador->SetTramo(tramo);
        if (refinador && tramo && refinador->siguiente > tramo->numSegmentos)
            return falla("saved path follower segment outside its leg");
        // Back into the table at the saved slot.
        if (indice_ >= 0 && indice_ < g_capacidad && g_tabla[indice_] == this) {
            g_tabla[indice_] = nullptr;
            g_numVivos--;
        }
        indice_ = indice;
        g_tabla[indice] = this;
        registrado = 1;
        g_numVivos++;
    }
    return 0;
}
