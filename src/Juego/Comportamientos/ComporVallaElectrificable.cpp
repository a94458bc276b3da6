// The electrified fence: reading, attaching, the access points, arcs and sparks, shocks, cutting,
// the current messages and the saved block.
#include "Juego/Comportamientos/ComporVallaElectrificable.h"
#include "Juego/Comportamientos/MensajesCompor.h"

#include "Juego/Animacion/EmisorParticulas.h"
#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/GestorActivaciones.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestorPuertas.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/Mampara.h"
#include "utils/Memoria.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstring>

namespace {

// Runs a fence whose behaviour depends on two bytes: ELECTRICA, that it is wired, and
// Electrificada, that the current is on. Init reads the record, SetBicho hangs it on the entity,
// and PostInit blocks the floor and builds access points, arcs, selection zone and graphic.
// Messages then shock, cut or switch the fence, while Update advances arcs and sparks. Loading
// restores the record and rebuilds the arcs from it, as they are not stored.
constexpr int32_t kMensajeAviso = 156;
constexpr int32_t kMensajeToque = 157;
constexpr int32_t kPlantillaDescargaValla = 22;
constexpr int32_t kTipoChispaValla = 5;
constexpr float kAlturaVallaElectrica = 90;
constexpr float kDistanciaAccesoValla = 10;
constexpr float kMedioAnchoGrafico = 4;

// The parameter is the address of a byte for the answer, or 0 when the sender wants none.
void RespondeValla(intptr_t parametro, bool si) {
    if (parametro) *reinterpret_cast<uint8_t*>(parametro) = si ? 1 : 0;
}

} // namespace

// Defined here because the header merely forward-declares EmisorParticulas, and the unique_ptr
// needs the full type to delete it.
ComporVallaElectrificable::~ComporVallaElectrificable() {
    arcos.Libera();
    LiberaChispas();
    DestroyBase();
}

// Leaves datos as it is; Init and a failed Serializa reset the record themselves.
void ComporVallaElectrificable::Libera() {
    arcos.Libera();
    LiberaChispas();
    Compor::Libera();
}

// The list holds particle indices into this emitter, so both go together.
void ComporVallaElectrificable::LiberaChispas() {
    chispas.reset();
    listaChispas.clear();
}

int ComporVallaElectrificable::Init(NodoMsb* p) {
    datos = DatosVallaElectrificable{};
    std::memset(ANIM, 0, sizeof ANIM);
    Libera();
    if (int r = Compor::Init(p)) return r;
    if (!p) return 1;
    ESC = p->GetIntTag("ESC", 0);
    p->GetVector3Tag("POS_A", datos.POS_A[0], datos.POS_A[1], datos.POS_A[2], 0, 0, 0);
    p->GetVector3Tag("POS_B", datos.POS_B[0], datos.POS_B[1], datos.POS_B[2], 0, 0, 0);
    datos.ELECTRICA = p->GetBoolTag("ELECTRICA", false) ? 1 : 0;
    // The current is read just for a wired fence; otherwise it stays 0.
    if (datos.ELECTRICA) datos.Electrificada = p->GetBoolTag("ELECTRIFICADA", false) ? 1 : 0;
    datos.ANCHO = p->GetFloatTag("ANCHO", 0);
    p->GetCadenaTag("ANIM", ANIM, sizeof ANIM, "");
    if (!g_Mundo) return 1;
    // The sign is tested before the cast, which would turn -1 into a huge index.
    return ESC >= 0 && g_Mundo->GetSector(uint32_t(ESC)) ? 0 : FallaClave("ESC", ESC, "names no sector");
}

int ComporVallaElectrificable::SetBicho(Bicho* dueno) {
    if (!activo || !dueno) return 1;
    if (int r = Compor::SetBicho(dueno)) return r;
    // Must follow the base call, since PostCargaPartida does nothing until bicho is set.
    PostCargaPartida();
    dueno->flagsB |= kFlagValla;
    dueno->flagsA |= kFlagCortable;
    return 0;
}

void ComporVallaElectrificable::PostCargaPartida() {
    if (!bicho) return;
    bicho->tipo = kTipo;
    bicho->datosTipo = &datos;
}

void ComporVallaElectrificable::PostInit() {
    if (!activo || !bicho) return;
    const GestorPuertas* puertas = g_Mundo && g_Mundo->gestoresMapa ? g_Mundo->gestoresMapa->puertas.get() : nullptr;
    // A fence the door manager lists as electrified becomes wired and live whatever its tags said.
    // This has to come before the arcs are created, which depends on ELECTRICA.
    if (puertas && puertas->IsVallaElectrificada(bicho->GetNombreToken())) datos.ELECTRICA = datos.Electrificada = 1;
    // Blocks the fence's own floor until Corta opens it. ColocaPuntosAcceso relies on this order:
    // it moves a point out of a polygon only when that polygon is not walkable.
    QuitaFlagsPoligono(bicho->poligono, PoligonoSuelo::kTransitable);
    ColocaPuntosAcceso();
    // Wired is enough here: the arcs exist even with the current off, so that a later MSG_ENCENDER
    // finds them ready.
    if (datos.ELECTRICA) arcos.Crea(bicho, datos.POS_A, datos.POS_B, aleatorio);
    CreaZona();
    if (g_Mundo) g_Mundo->AddBichoAListas(bicho, LISTA_SELE);
    CreaGrafico();
}

void ComporVallaElectrificable::CreaGrafico() {
    if (!ANIM[0] || !bicho) return;
    const float d[2] = {datos.POS_B[0] - datos.POS_A[0], datos.POS_B[1] - datos.POS_A[1]};
    const float l = std::sqrt(d[0] * d[0] + d[1] * d[1]);
    // Cosine and sine of the fence's direction; a fence of zero length is taken to point along x,
    // avoiding a division by zero.
    const float c = l > 0 ? d[0] / l : 1.0f, s = l > 0 ? d[1] / l : 0.0f;
    float v[8];
    const float esquinas[4][2] = {
        {0, -kMedioAnchoGrafico}, {l, -kMedioAnchoGrafico}, {l, kMedioAnchoGrafico}, {0, kMedioAnchoGrafico}};
    for (int i = 0; i < 4; i++) {
        // Turns each corner around POS_A. With a B - A of (30, 40), l is 50, c 0.6 and s 0.8, so
        // corner (50, -4) lands at (33.2, 37.6).
        v[2 * i] = esquinas[i][0] * c - esquinas[i][1] * s;
        v[2 * i + 1] = esquinas[i][0] * s + esquinas[i][1] * c;
    }
    auto* r = CreaObjeto<RepresentacionObjeto>();
    if (!r || r->InitPoligono(bicho->escenario, v, 4, kAlturaVallaElectrica, ANIM, 0)) {
        DestruyeObjeto(r);
        return;
    }
    // The angle is zero because the corners are already turned.
    const uint32_t angulo = 0;
    r->SetPosFlags(datos.POS_A, &angulo);
    bicho->SetAnimador2d(r);
}

// Puts one access point on each side of the fence's middle, 10 units out along the normal. For
// ends (0, 0) and (100, 0) they start at (50, 10) and (50, -10). With zero length both start at
// the middle.
void ComporVallaElectrificable::ColocaPuntosAcceso() {
    const float c[3] = {(datos.POS_A[0] + datos.POS_B[0]) * 0.5f, (datos.POS_A[1] + datos.POS_B[1]) * 0.5f,
                        (datos.POS_A[2] + datos.POS_B[2]) * 0.5f};
    const float u[2] = {datos.POS_B[0] - datos.POS_A[0], datos.POS_B[1] - datos.POS_A[1]};
    const float l = std::sqrt(u[0] * u[0] + u[1] * u[1]);
    const float n[2] = {l > 0 ? -u[1] / l * kDistanciaAccesoValla : 0.0f,
                        l > 0 ? u[0] / l * kDistanciaAccesoValla : 0.0f};
    const Sector* sector = g_Mundo ? g_Mundo->GetSector(uint32_t(bicho->escenario)) : nullptr;
    auto Coloca = [&](PosMundo& out, float lado) {
        const float t[2] = {c[0] + lado * n[0], c[1] + lado * n[1]};
        // This plain position, with no polygon, is what remains when there is no sector.
        out = PosMundo{t[0], t[1], c[2], nullptr};
        if (!sector) return;
        PoligonoSuelo* p = sector->FindPoligonoZ(t[0], t[1], c[2]);
        out.poligono = p;
        if (!p || (p->flags & PoligonoSuelo::kTransitable)) return;
        // Behind the fence's own blocked polygon: the point goes over its edge into the next one.
        const float dx = t[0] - c[0], dy = t[1] - c[1];
        AristaPoligono* a = nullptr;
        // s is measured in steps of (dx, dy): with a step of 10 units, s = 1.5 puts the crossing
        // 15 units from the middle.
        const float s = p->FindAristaSalida(c[0], c[1], dx, dy, &a);
        PoligonoSuelo* vecino = a ? a->vecino : nullptr;
        if (!vecino || s == kSinCorte) return;
        float x = c[0] + s * dx, y = c[1] + s * dy;
        // The height is taken at the crossing itself, before x and y are handed on to be shifted
        // inside the neighbour.
        out.z = vecino->GetAlturaEn(x, y);
        vecino->AcercaPuntoAlCentro(x, y);
        out.x = x, out.y = y;
        out.poligono = vecino;
    };
    Coloca(datos.PuntoAccesoA, 1);
    Coloca(datos.PuntoAccesoB, -1);
}

void ComporVallaElectrificable::CreaZona() {
    auto* m = static_cast<Mampara*>(RegistroVolumenes::Create("Mampara"));
    if (!m) return;
    if (m->Init(datos.POS_A, datos.POS_B, kAlturaVallaElectrica, 0)) {
        RegistroVolumenes::Destruye(m);
        return;
    }
    // The old zone is destroyed once the new one is initialised, so a failure above leaves the
    // entity its previous zone.
    if (bicho->zonaSeleccion) RegistroVolumenes::Destruye(bicho->zonaSeleccion);
    bicho->zonaSeleccion = m;
}

void ComporVallaElectrificable::Update() {
    if (!activo || !datos.ELECTRICA) return;
    // After the current goes off or the fence is cut, the arcs keep advancing until they finish.
    const bool vivos = arcos.Hay() && ((IsViva() && !datos.Cortada) || !arcos.IsAcabado());
    if (arcos.Hay() && (vivos || (chispas && !chispas->IsAcabado()))) arcos.Avanza(aleatorio, datos.POS_A[2]);
    if (chispas) {
        for (Chispa& c : listaChispas) {
            // The delay falls by one per Update and the spark starts on the following one: with
            // retardo 2, on the third. empezada keeps it from being resumed again.
            if (c.retardo > 0) {
                c.retardo--;
            } else if (!c.empezada) {
                chispas->ReanudaParticula(uint32_t(c.particula));
                c.empezada = 1;
            }
        }
        chispas->Update();
        // Also makes room for the next shock, since Descarga adds no sparks while an emitter
        // exists.
        if (chispas->IsAcabado()) LiberaChispas();
    }
}

bool ComporVallaElectrificable::Descarga(Bicho* personaje) {
    if (!bicho || !personaje || !IsViva()) return false;
    PlantillaOrden orden;
    orden.Set(kPlantillaDescargaValla);
    MensajeImpacto m;
    m.tirador = bicho;
    m.plantilla = &orden;
    std::memcpy(m.pos, bicho->pos, sizeof m.pos);
    m.poligono = bicho->poligono;
    personaje->NotifyEvento(MSG_IMPACTO, reinterpret_cast<intptr_t>(&m));
    // A shock during a running burst still hits the character and counts as done, but shares the
    // sparks already flying.
    if (chispas) return true;
    const float medio[3] = {(personaje->pos[0] + bicho->pos[0]) * 0.5f, (personaje->pos[1] + bicho->pos[1]) * 0.5f,
                            (personaje->pos[2] + bicho->pos[2]) * 0.5f};
    auto e = std::make_unique<EmisorParticulas>();
    // Without a scene the sparks are skipped; the shock stands.
    if (e->Init(personaje->escenario, medio, personaje->angulo, kNumChispas, 32.0f, 55.0f, false)) return true;
    for (int32_t i = 0; i < kNumChispas; i++) {
        // Picks a random target near the midpoint; a Uniforme value of 0.5 gives no offset in x or
        // y and 4 units up.
        const float objetivo[3] = {medio[0] + (ArcosElectricos::Uniforme(aleatorio) * 6 - 3),
                                   medio[1] + (ArcosElectricos::Uniforme(aleatorio) * 6 - 3),
                                   medio[2] + ArcosElectricos::Uniforme(aleatorio) * 8};
        const float d[3] = {objetivo[0] - medio[0], objetivo[1] - medio[1], objetivo[2] - medio[2]};
        const float l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        const float v = 5 + ArcosElectricos::Uniforme(aleatorio) * 5;
        // The direction to the target scaled to speed v; a target right on the midpoint gives a
        // still spark instead of a division by zero.
        const float vel[3] = {l > 0 ? d[0] / l * v : 0, l > 0 ? d[1] / l * v : 0, l > 0 ? d[2] / l * v : 0};
        e->SetParticula(uint32_t(i), kTipoChispaValla, medio, vel, 0, aleatorio.Next() % 5 + 3);
        e->SetValorParticula(uint32_t(i), 1);
        // Left switched off so that Update can resume it when its delay runs out. The delay is the
        // index, so spark 0 starts on the first Update and spark 16 on the seventeenth.
        e->ApagaParticula(uint32_t(i));
        listaChispas.push_back(Chispa{i, i, 0});
    }
    // Stored once filled, so a failed Init above leaves chispas null and a later shock can try
    // again.
    chispas = std::move(e);
    return true;
}

void ComporVallaElectrificable::Corta() {
    // A live fence ignores the cut; the current has to be switched off first.
    if (IsViva() || !bicho) return;
    datos.Cortada = 1;
    datos.Avisada = 0;
    bicho->SetAnimacion2d("CORTADA");
    // Undoes the blocking made in PostInit, so characters can walk through the gap.
    PonFlagsPoligono(bicho->poligono, PoligonoSuelo::kTransitable);
    bicho->flagsB &= ~kFlagAlambrada;
    bicho->flagsA &= ~kFlagCortable;
}

void ComporVallaElectrificable::Mensaje(int32_t evento, intptr_t parametro) {
    switch (evento) {
        case MSG_USADO: Corta(); break;
        case kMensajeAviso: datos.Avisada = parametro ? 1 : 0; break;
        case kMensajeToque: Descarga(reinterpret_cast<Bicho*>(parametro)); break;
        case MSG_APAGAR:
            if (IsViva()) datos.Electrificada = 0;
            // The answer tells whether the fence is now dead, so one that was already off, or has
            // no wiring, also answers yes.
            RespondeValla(parametro, !IsViva());
            break;
        case MSG_ENCENDER:
            // An unwired fence stays dead and answers no; one already live answers yes.
            if (datos.ELECTRICA && !datos.Electrificada) datos.Electrificada = 1;
            RespondeValla(parametro, IsViva());
            break;
        default: break;
    }
}

int ComporVallaElectrificable::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] {
            datos = DatosVallaElectrificable{};
            arcos.Libera();
            LiberaChispas();
        }))
        return resultado;
    // Clears the record separately because Libera does not touch it, so no half-read fields
    // remain.
    auto falla = [this] {
        datos = DatosVallaElectrificable{};
        Libera();
        return 1;
    };
    if (SerializaPosMundo(grabar, datos.PuntoAccesoA, s) || SerializaPosMundo(grabar, datos.PuntoAccesoB, s))
        return falla();
    for (uint8_t* b : {&datos.Avisada, &datos.Cortada, &datos.ELECTRICA, &datos.Electrificada})
        s->SerializaUint8(grabar, *b);
    for (float& v : datos.POS_A) s->SerializaFloat(grabar, v);
    for (float& v : datos.POS_B) s->SerializaFloat(grabar, v);
    s->SerializaFloat(grabar, datos.ANCHO);
    if (s->HayError()) return falla();
    if (!grabar) {
        // Any nonzero byte from the stream becomes 1.
        for (uint8_t* b : {&datos.Avisada, &datos.Cortada, &datos.ELECTRICA, &datos.Electrificada}) *b = *b ? 1 : 0;
        PostCargaPartida();
        // Needs the ends and ELECTRICA already read, and follows the same rule as PostInit.
        if (datos.ELECTRICA) arcos.Crea(bicho, datos.POS_A, datos.POS_B, aleatorio);
    }
    return 0;
}
