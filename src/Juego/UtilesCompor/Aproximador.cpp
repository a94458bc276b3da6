// The approach planner: the approach points, the request, the per-tick goal check and the saved
// part.
#include "Juego/UtilesCompor/Aproximador.h"

#include "Juego/Animacion/PuntosMundo.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TipoAproximacion.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/StreamGrabacion.h"

#include <cmath>

namespace aproxim {

// One degree in binary angle units; the general search stops past half a turn.
constexpr uint32_t kGrado = 11930464;
constexpr int32_t kMaxGrados = 180;
constexpr uint32_t kMedioGiro = 0x80000000u;
constexpr float kMargen = 0.01f;
constexpr float kMaxFlotacion = 0.5f;
constexpr double kPi = 3.14159265358979323846;

uint32_t AnguloDe(double dy, double dx) {
    const double r = std::atan2(dy, dx) / (2.0 * kPi) * 4294967296.0;
    return uint32_t(int64_t(std::floor(std::fmod(r + 4294967296.0, 4294967296.0))));
}

// Kinds that refuse to recompute in check mode while the target has not moved.
bool RecalculaSoloSiMueve(int32_t tipo) { return tipo == 0 || tipo == 1 || tipo == 3 || tipo == 4 || tipo >= 7; }

} // namespace aproxim

int Aproximador::Init(Bicho* b) {
    Reset();
    dueno = b;
    activo = b ? 1 : 0;
    return b ? 0 : 1;
}

void Aproximador::Release() {
    activo = 0;
    dueno = nullptr;
    RefSegura::Reset(&objetivo);
    RefSegura::Reset(&portador);
}

Bicho* Aproximador::Fuente() const {
    if (Bicho* p = GetObjetivo<Bicho>(portador)) return p;
    return GetObjetivo<Bicho>(objetivo);
}

uint32_t Aproximador::TipoDe(const Bicho* t) const {
    return t && t->aproximacion && t->aproximacion->valido ? t->aproximacion->tipo : APROX_NINGUNO;
}

bool Aproximador::Flota(const Bicho* t) const {
    const uint32_t tipo = TipoDe(t);
    if (tipo == APROX_SOLIDO_SIMPLE_CON_ALTURA || tipo == APROX_SOLIDO_SIMPLE_FLOTANTE_AGUA || !t->poligono)
        return false;
    return t->pos[2] - t->poligono->GetAlturaEn(t->pos[0], t->pos[1]) > aproxim::kMaxFlotacion;
}

bool Aproximador::Libre(PoligonoSuelo* p, const float x[3]) const {
    return p && PoligonoSuelo::AdmiteTipoMovimiento(tipoMovimiento, p, nullptr) &&
           !p->FindOcupanteEnPunto(x[0], x[1]).IsValido();
}

bool Aproximador::BusquedaGeneral(Bicho* t, bool conTest, Meta& m) const {
    if (!t || !dueno || !t->poligono || Flota(t)) return false;
    if (dueno->pos[0] == t->pos[0] && dueno->pos[1] == t->pos[1] && dueno->pos[2] == t->pos[2]) {
        m.punto[0] = t->pos[0], m.punto[1] = t->pos[1], m.punto[2] = t->pos[2];
        m.poligono = t->poligono;
        m.angulo = t->angulo;
        return true;
    }
    VolColision* v = t->volumen;
    if (!v || !VolColision::ContienePunto(t->pos, v, t->pos, t->angulo)) {
        if (!Libre(t->poligono, t->pos)) return false;
        m.punto[0] = t->pos[0], m.punto[1] = t->pos[1], m.punto[2] = t->pos[2];
        m.poligono = t->poligono;
        m.angulo = t->angulo;
        return true;
    }
    Sector* sector = t->poligono->GetSector();
    if (!sector) return false;
    float local[3] = {};
    GetPuntoLocalDeBicho(dueno->pos, nullptr, t, local, nullptr);
    const uint32_t g = aproxim::AnguloDe(double(local[1]), double(local[0]));
    // g, g+1, g-1, g+2, g-2, ... up to half a turn either side.
    for (int32_t k = 0; k <= 2 * aproxim::kMaxGrados; k++) {
        const uint32_t paso = uint32_t((k + 1) / 2) * aproxim::kGrado;
        const uint32_t a = k % 2 ? g + paso : g - paso;
        float extremo[3] = {};
        uint32_t anguloLocal = 0;
        VolColision::GetPuntoExtremoAngulo(v, a, extremo, &anguloLocal, aproxim::kMargen);
        float mundo[3] = {};
        uint32_t anguloMundo = 0;
        GetPuntoMundoDeBicho(extremo, &anguloLocal, t, mundo, &anguloMundo);
        PoligonoSuelo* p = nullptr;
        const float* punto = mundo;
        ResultadoSegmento r;
        if (conTest) {
            const bool libre =
                sector->TestSegmentoMovimiento(t->pos, mundo, t->poligono, tipoMovimiento, nullptr, t, &r);
            p = r.poligono;
            if (!libre) punto = r.punto;
        } else {
            p = sector->FindPoligonoDesde(t->pos, mundo, t->poligono);
        }
        if (!Libre(p, punto)) continue;
        m.punto[0] = punto[0], m.punto[1] = punto[1], m.punto[2] = punto[2];
        m.poligono = p;
        m.angulo = anguloMundo;
        return true;
    }
    return false;
}

bool Aproximador::PuntoFijo(Bicho* t, bool conAngulo, Meta& m) const {
    const TipoAproximacion* d = t ? t->aproximacion : nullptr;
    // A description without points has no fixed point: the general search stands in.
    if (!d || d->puntos.empty()) return BusquedaGeneral(t, true, m);
    if (!t->poligono || !t->poligono->GetSector()) return false;
    const uint32_t cero = 0;
    uint32_t angulo = 0;
    GetPuntoMundoDeBicho(d->puntos[0].pos, &cero, t, m.punto, &angulo);
    m.poligono = t->poligono->GetSector()->FindPoligonoDesde(t->pos, m.punto, t->poligono);
    if (!m.poligono) return false;
    m.angulo = conAngulo ? t->angulo + d->angulo
                         : aproxim::AnguloDe(double(t->pos[1] - m.punto[1]), double(t->pos[0] - m.punto[0]));
    return true;
}

bool Aproximador::CalculaMeta(Bicho* t, bool revision, Meta& m) {
    if (!t) return false;
    if (revision && aproxim::RecalculaSoloSiMueve(tipoAproximacion) && fotoObjetivo[0] == t->pos[0] &&
        fotoObjetivo[1] == t->pos[1] && fotoObjetivo[2] == t->pos[2] && fotoAngulo == t->angulo)
        return false;
    const uint32_t tipo = TipoDe(t);
    bool hecho = false;
    switch (tipoAproximacion) {
        case 0:
            switch (tipo) {
                case APROX_NINGUNO:
                    m.punto[0] = t->pos[0], m.punto[1] = t->pos[1], m.punto[2] = t->pos[2];
                    m.poligono = t->poligono;
                    m.angulo = t->angulo;
                    hecho = m.poligono != nullptr;
                    break;
                case APROX_SOLIDO_SIMPLE_ASEGURA_LLEGADA: hecho = PuntoFijo(t, false, m); break;
                case APROX_SOLIDO_SIMPLE_ASEGURA_LLEGADA_CON_ANGULO: hecho = PuntoFijo(t, true, m); break;
                case APROX_A_PELO: hecho = BusquedaGeneral(t, false, m); break;
                case APROX_APROXIMACION: hecho = BusquedaGeneral(t, true, m); break;
                default: break;
            }
            break;
        case 2:
            switch (tipo) {
                case APROX_SOLIDO_SIMPLE:
                case APROX_SOLIDO_SIMPLE_ASEGURA_LLEGADA:
                case APROX_VENTANA: hecho = PuntoFijo(t, false, m); break;
                case APROX_SOLIDO_SIMPLE_ASEGURA_LLEGADA_CON_ANGULO: hecho = PuntoFijo(t, true, m); break;
                case APROX_SOLIDO_SIMPLE_CON_ALTURA: {
                    hecho = BusquedaGeneral(t, true, m);
                    if (!hecho) break;
                    const float alto[3] = {m.punto[0], m.punto[1], m.punto[2] + t->aproximacion->altura};
                    Sector* s = m.poligono->GetSector();
                    hecho = s && s->FindPoligonoDesde(m.punto, alto, m.poligono) == m.poligono;
                    m.punto[2] = alto[2];
                    break;
                }
                case APROX_SOLIDO_SIMPLE_FLOTANTE_AGUA:
                    hecho = BusquedaGeneral(t, false, m);
                    m.punto[2] = t->pos[2];
                    break;
                case APROX_A_PELO:
                case APROX_ESCONDITE: hecho = BusquedaGeneral(t, false, m); break;
                // The point kept by the automatic ladder is not built yet.
                case APROX_ESCALA_AUTOMATICA: break;
                default: hecho = BusquedaGeneral(t, true, m); break;
            }
            if (hecho) revisado = 1;
            break;
        case 5:
        case 7:
            switch (tipo) {
                case APROX_NINGUNO: hecho = BusquedaGeneral(t, true, m); break;
                case APROX_SOLIDO_SIMPLE:
                case APROX_SOLIDO_SIMPLE_ASEGURA_LLEGADA: hecho = PuntoFijo(t, false, m); break;
                case APROX_SOLIDO_SIMPLE_ASEGURA_LLEGADA_CON_ANGULO: hecho = PuntoFijo(t, true, m); break;
                default:
                    if (tipoAproximacion == 5) break;
                    if (tipo == APROX_SOLIDO_SIMPLE_FLOTANTE_AGUA) {
                        hecho = BusquedaGeneral(t, false, m);
                        m.punto[2] = t->pos[2];
                    } else if (tipo == APROX_A_PELO) {
                        hecho = BusquedaGeneral(t, false, m);
                    } else if (tipo == APROX_ZODIAC || tipo == APROX_APROXIMACION || tipo == APROX_PRECONFIGURADO ||
                               tipo == APROX_PRECONFIGURADO_HABITACULO || tipo == APROX_ASCENSOR) {
                        hecho = BusquedaGeneral(t, true, m);
                    }
                    break;
            }
            break;
        default: break;
    }
    if (!hecho || !m.poligono) return false;
    if (tipo != APROX_SOLIDO_SIMPLE_CON_ALTURA && tipo != APROX_SOLIDO_SIMPLE_FLOTANTE_AGUA)
        m.punto[2] = m.poligono->GetAlturaEn(m.punto[0], m.punto[1]);
    anguloCalculado = m.angulo;
    Foto(t);
    return true;
}

void Aproximador::Foto(const Bicho* t) {
    fotoObjetivo[0] = t->pos[0], fotoObjetivo[1] = t->pos[1], fotoObjetivo[2] = t->pos[2];
    fotoAngulo = t->angulo;
}

bool Aproximador::Llegado() const {
    Bicho* t = Fuente();
    if (!t) return false;
    const uint32_t tipo = TipoDe(t);
    // A target without a volume (an item lying on the floor) is touched as a point: within the
    // owner's body and handling reach, on its scenario.
    if (tipo == APROX_NINGUNO && !t->volumen) {
        if (!dueno || !dueno->volumen || dueno->escenario != t->escenario) return false;
        const float dx = t->pos[0] - dueno->pos[0], dy = t->pos[1] - dueno->pos[1];
        const float alcance = dueno->volumen->GetRadio() + dueno->radioManejo;
        return dx * dx + dy * dy <= alcance * alcance && std::fabs(t->pos[2] - dueno->pos[2]) <= dueno->volumen->altura;
    }
    if (tipo == APROX_NINGUNO || tipo == APROX_SOLIDO_SIMPLE) return dueno && dueno->TestContacto(t);
    return pathTool && pathTool->GetEstado() == PathTool::LLEGADO;
}

int Aproximador::PideCamino(const Meta& m, bool extendida) {
    if (!pathTool) return 1;
    anguloLlegada = m.angulo;
    if (extendida)
        return pathTool->PideCaminoEx(m.poligono, m.punto, velocidad, tipoMovimientoPedido, corriendo,
                                      uint32_t(flagsMovimiento), float(opcionesRuta), opcionCamino, 0, 0);
    return pathTool->PideCamino(m.poligono, m.punto, velocidad, tipoMovimientoPedido, corriendo,
                                uint32_t(flagsMovimiento), float(opcionesRuta), opcionCamino);
}

void Aproximador::IniciaGiro() {
    Motor* motor = dueno ? dueno->motor : nullptr;
    if (!motor) return;
    motor->GirarA(anguloLlegada);
    estado = TRABAJANDO;
    girando = 1;
    switch (motor->GetEstado()) {
        case Motor::ESTADO_HECHO:
            estado = LLEGADO;
            girando = 0;
            break;
        case Motor::ESTADO_FALLIDO:
            estado = FALLIDO;
            girando = 0;
            break;
        default: break;
    }
}

int Aproximador::Pide(Bicho* t, int32_t tipo, float vel, int32_t tipoMov, uint8_t corre, int32_t opciones,
                      uint8_t opcion, int32_t flags, int32_t girar) {
    estado = FALLIDO;
    if (!t || !pathTool || !dueno) return 1;
    RefSegura::Set(&objetivo, t);
    RefSegura::Reset(&portador);
    objetivoPedido = t;
    tienePuntoManejo = TipoDe(t) != APROX_NINGUNO ? 1 : 0;
    revisado = 0;
    tipoAproximacion = tipo;
    tipoMovimiento = tipoMov;
    tipoMovimientoPedido = tipoMov;
    velocidad = vel;
    corriendo = corre;
    opcionesRuta = opciones;
    opcionCamino = opcion;
    flagsMovimiento = flags;
    girarAlLlegar = girar ? 1 : 0;
    frenando = 0;
    girando = 0;
    Meta m;
    if (!CalculaMeta(t, false, m)) return 1;
    recalculo = 0;
    if (PideCamino(m, false)) return 1;
    poligonoObjetivo = t->poligono;
    poligonoDueno = dueno->poligono;
    if (Llegado()) {
        pathTool->Para();
        estado = LLEGADO;
        if (girarAlLlegar) IniciaGiro();
    } else {
        estado = TRABAJANDO;
    }
    return 0;
}

void Aproximador::Para() {
    estado = LLEGADO;
    frenando = 0;
    if (pathTool) pathTool->Para();
}

void Aproximador::Frena() {
    estado = TRABAJANDO;
    frenando = 1;
    if (pathTool) pathTool->Reinicia();
}

void Aproximador::Update() {
    if (!activo) return;
    if (objetivoPedido && !GetObjetivo<Bicho>(objetivo)) {
        // The target went away.
        objetivoPedido = nullptr;
        if (estado != LLEGADO) {
            if (pathTool) pathTool->Para();
            frenando = 0;
            estado = FALLIDO;
        }
        return;
    }
    if (estado != TRABAJANDO) return;
    if (girando) {
        const int32_t e = dueno && dueno->motor ? dueno->motor->GetEstado() : Motor::ESTADO_FALLIDO;
        if (e == Motor::ESTADO_EN_CURSO) return;
        girando = 0;
        estado = e == Motor::ESTADO_HECHO ? LLEGADO : FALLIDO;
        return;
    }
    if (!Revisa()) estado = FALLIDO;
}

bool Aproximador::Revisa() {
    Bicho* t = Fuente();
    if (!t || !pathTool || !dueno) return false;
    const bool llegado = !frenando && Llegado();
    const int32_t pe = pathTool->GetEstado();
    const bool caminoLlegado = pe == PathTool::LLEGADO;
    const bool caminoFallido = pe == PathTool::FALLIDO;
    const bool replanifica = pe == PathTool::REPLANIFICAR;
    const bool cambioPoligono = t->poligono != poligonoObjetivo;
    const bool movidoPlano = t->pos[0] != fotoObjetivo[0] || t->pos[1] != fotoObjetivo[1] || t->angulo != fotoAngulo;
    const bool movidoAlto = t->pos[2] != fotoObjetivo[2];
    const bool duenoCambio = dueno->poligono != poligonoDueno;
    const bool flota = Flota(t);
    if (!t->poligono) return false;
    const bool nota = llegado || caminoLlegado || caminoFallido || replanifica || cambioPoligono || movidoPlano ||
                      movidoAlto || duenoCambio || flota;
    if (!nota || pathTool->GetEstadoRefinador()) return !caminoFallido;
    if (cambioPoligono || flota) revisado = 0;
    poligonoDueno = dueno->poligono;
    auto acepta = [&](int r) {
        if (r) return false;
        poligonoObjetivo = t->poligono;
        if (Llegado()) {
            pathTool->Para();
            estado = LLEGADO;
        } else {
            estado = TRABAJANDO;
        }
        return true;
    };
    bool sigue = true;
    if (llegado) {
        if (revisado) {
            // A touch may come before the path's end.
            pathTool->Para();
            estado = LLEGADO;
        } else {
            Meta m;
            if (!CalculaMeta(t, false, m) || !acepta(PideCamino(m, false))) {
                pathTool->Para();
                return false;
            }
            revisado = 1;
        }
    } else if (caminoLlegado && frenando) {
        estado = LLEGADO;
    } else {
        Meta m;
        if (!CalculaMeta(t, true, m)) {
            // A target that stands still keeps its goal; only a failed path ends the approach.
            if (aproxim::RecalculaSoloSiMueve(tipoAproximacion) && !movidoPlano && !movidoAlto && !flota &&
                !caminoFallido)
                return true;
            pathTool->Para();
            return false;
        }
        recalculo = 1;
        const PoligonoSuelo* fin = pathTool->GetPoligonoDestino();
        const float* puntoFin = pathTool->GetPuntoDestino();
        const bool finOcupado = fin && puntoFin && fin->FindOcupanteEnPunto(puntoFin[0], puntoFin[1]).IsValido();
        if ((movidoPlano || movidoAlto) && finOcupado) {
            sigue = acepta(PideCamino(m, false));
        } else if (movidoPlano && acepta(PideCamino(m, true))) {
            sigue = true;
        } else if (!movidoPlano && movidoAlto) {
            sigue = acepta(PideCamino(m, false));
        } else if (caminoLlegado || caminoFallido || replanifica || cambioPoligono || movidoPlano) {
            sigue = acepta(PideCamino(m, false));
        }
    }
    if (sigue && estado == LLEGADO && girarAlLlegar) IniciaGiro();
    return sigue;
}

void Aproximador::Reset() {
    RefSegura::Reset(&objetivo);
    RefSegura::Reset(&portador);
    dueno = objetivoPedido = nullptr;
    tienePuntoManejo = revisado = recalculo = 0;
    fotoObjetivo[0] = fotoObjetivo[1] = fotoObjetivo[2] = 0;
    fotoAngulo = 0;
    tipoMovimiento = sello = 0;
    anguloCalculado = 0;
    pathTool = nullptr;
    tipoAproximacion = 0;
    velocidad = 0;
    tipoMovimientoPedido = 0;
    corriendo = frenando = 0;
    flagsMovimiento = opcionesRuta = 0;
    opcionCamino = girarAlLlegar = girando = 0;
    anguloLlegada = 0;
    poligonoObjetivo = poligonoDueno = nullptr;
    byteReservado = 0;
    activo = 0;
    estado = FALLIDO;
}

int Aproximador::Serializa(int grabar, StreamGrabacion* s, PathTool* propio) {
    if (!s) return 1;
    s->SerializaUint8(grabar, activo);
    if (s->HayError()) {
        activo = 0;
        return 1;
    }
    if (!grabar) activo = activo ? 1 : 0;
    if (!activo) return 0;
    auto falla = [&](const char* motivo) {
        if (!grabar && motivo && !s->HayError()) s->MarcaError(motivo);
        activo = 0;
        return 1;
    };
    // The owner is kept as a plain pointer; its reference has the same form.
    if (SerializaRefBicho(grabar, dueno, s)) return falla(nullptr);
    if (SerializaRefSeguraBicho(grabar, objetivo, s)) return falla(nullptr);
    uint8_t relleno = 0;
    s->SerializaUint8(grabar, tienePuntoManejo);
    s->SerializaUint8(grabar, revisado);
    s->SerializaUint8(grabar, recalculo);
    s->SerializaUint8(grabar, relleno);
    for (float& f : fotoObjetivo) s->SerializaFloat(grabar, f);
    s->SerializaUint32(grabar, fotoAngulo);
    s->SerializaInt32(grabar, tipoMovimiento);
    s->SerializaInt32(grabar, sello);
    s->SerializaUint32(grabar, anguloCalculado);
    s->SerializaInt32(grabar, estado);
    if (s->HayError()) return falla(nullptr);
    if (!grabar && (estado < TRABAJANDO || estado > LLEGADO)) return falla("saved approach planner state out of range");
    // The planner works with its owner's tool alone: on load the index must be that tool's.
    int32_t indice = grabar && pathTool ? pathTool->GetIndiceGrabado() : -1;
    s->SerializaInt32(grabar, indice);
    if (s->HayError()) return falla(nullptr);
    if (!grabar) {
        if (indice != -1 && (!propio || indice != propio->GetIndiceGrabado()))
            return falla("saved approach planner path tool is not its owner's");
        pathTool = indice == -1 ? nullptr : propio;
    }
    uint8_t relleno2[2] = {};
    s->SerializaInt32(grabar, tipoAproximacion);
    s->SerializaFloat(grabar, velocidad);
    s->SerializaInt32(grabar, tipoMovimientoPedido);
    s->SerializaUint8(grabar, corriendo);
    s->SerializaUint8(grabar, frenando);
    s->Serializa(grabar, relleno2, 2);
    s->SerializaInt32(grabar, flagsMovimiento);
    s->SerializaInt32(grabar, opcionesRuta);
    s->SerializaUint8(grabar, opcionCamino);
    s->SerializaUint8(grabar, girarAlLlegar);
    relleno2[0] = relleno2[1] = 0;
    s->Serializa(grabar, relleno2, 2);
    s->SerializaUint32(grabar, anguloLlegada);
    s->SerializaUint8(grabar, girando);
    if (s->HayError()) return falla(nullptr);
    if (SerializaRefSector(grabar, poligonoObjetivo, s)) return falla(nullptr);
    if (SerializaRefSector(grabar, poligonoDueno, s)) return falla(nullptr);
    if (SerializaRefSeguraBicho(grabar, portador, s)) return falla(nullptr);
    s->SerializaUint8(grabar, byteReservado);
    if (s->HayError()) return falla(nullptr);
    return 0;
}

void Aproximador::PostLoad(int grabar) {
    if (grabar) return;
    objetivoPedido = GetObjetivo<Bicho>(objetivo);
}
