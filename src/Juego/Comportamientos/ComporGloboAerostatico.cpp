// The hot-air balloon behaviour.
#include "Juego/Comportamientos/ComporGloboAerostatico.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContadoresBicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"
#include "utils/TextoSinCaso.h"
#include "utils/UtilesMotor.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

// Runs a hot-air balloon as a state machine: on the ground, rising, descending, hovering or flying
// level. Mensaje turns commands into a new state and target, and Update moves a trial position
// that becomes the entity's only once AceptaPosicion takes it. Movement commands and ticks end by
// copying result and state into the record the entity points at, where others read them. Init
// reads the parameters and makes the receiver and the passenger manager, SetBicho ties both to the
// entity, and PostInit builds the graphics. With vivo at 0, after a release or destruction, Update
// and Mensaje return at once.
uint32_t ComporGloboAerostatico::pasoBalanceo = AnguloDeGrados(3);

namespace {

// 511 has the nine lowest bits set, so a single call adds or removes the entity for all the lists
// those bits select.
constexpr uint32_t kTodasLasListas = 511;
// This mark bars the balloon in every state, even high up; kMarcaNoTransitable counts only near
// the ground and in the landing test, and kMarcaSinAterrizaje only in the landing test.
constexpr uint32_t kMarcaProhibida = 0x40000000u;
constexpr uint32_t kMarcaNoTransitable = 0x20000000u;
constexpr uint32_t kMarcaSinAterrizaje = 0x100000u;

// A four-character event code, as the mission packs it: the first character in the highest byte.
uint32_t CodigoEventoMision(const char* texto) { return uint32_t(IdCuatroLetras(texto)); }

// Takes up four bytes at the start and at the end of the balloon's own block, so saving and
// loading move through the stream in step.
void Tag(int grabar, StreamGrabacion* s) {
    char tag[4] = {'G', 'l', 'o', 'b'};
    s->Serializa(grabar, tag, 4);
}

// Taking the array by reference fixes its length at three, so the loop transfers exactly three
// floats either way.
void Vector(int grabar, float (&v)[3], StreamGrabacion* s) {
    for (float& f : v) s->SerializaFloat(grabar, f);
}

} // namespace

bool ReceptorImpactosGlobo::Ignora(const Bicho* globo) {
    // A null balloon is not ignored here, so Recibe still passes the hit to the receiver.
    if (!globo || !GetEstadoPartida().invulnerable || globo->bando != BANDO_ALIADO) return false;
    return !globo->habitaculo || globo->habitaculo->GetNumAliados() > 0;
}

bool ReceptorImpactosGlobo::Recibe(ReceptorImpactos* receptor, const Bicho* globo, const AvisoImpacto* aviso) {
    if (!receptor || Ignora(globo)) return false;
    receptor->RecibeImpacto(aviso);
    // Read after the impact is applied, so the answer includes this very hit. Mensaje calls
    // Destruye on true, and since that clears vivo, later hits no longer reach the receiver.
    return receptor->IsDestruido();
}

namespace {

// The impact kind that takes a crushed character's life.
constexpr int32_t kPlantillaAplastado = 10;

// Whoever the grid holds under the coming-down balloon, within its cylinder on the ground (at any
// height), is crushed: the impact names the victim itself, and the balloon's compartment hears of
// each. Its own riders are not crushed.
void Aplasta(Bicho* globo) {
    // Called on each tick of the descent, so whoever walks under the balloon while it is still
    // coming down is hit as well, not only those there at touchdown.
    if (!g_Mundo) return;
    std::vector<Bicho*> debajo;
    g_Mundo->FindBichosEnRadio(globo->pos, globo->escenario, ComporGloboAerostatico::kRadio, debajo);
    PlantillaOrden plantilla;
    plantilla.Set(kPlantillaAplastado);
    for (Bicho* b : debajo) {
        if (b == globo || (globo->habitaculo && globo->habitaculo->FindOcupante(b))) continue;
        // The message and its template live on this stack frame, so the pointer handed over is
        // good only for the duration of the call.
        MensajeImpacto r;
        r.tirador = b;
        r.plantilla = &plantilla;
        std::memcpy(r.pos, b->pos, sizeof r.pos);
        r.poligono = b->poligono;
        b->NotifyEvento(5, reinterpret_cast<intptr_t>(&r));
        if (globo->habitaculo) globo->habitaculo->AvisaOcupantes(b);
    }
}

} // namespace

ComporGloboAerostatico::ComporGloboAerostatico() { cilindro.Set(kAltura, kRadio); }

ComporGloboAerostatico::~ComporGloboAerostatico() {
    // Named with its class because a destructor does not dispatch to further overrides. It may
    // follow an Init that already released everything: LiberaPartes leaves null pointers, and
    // deleting null does nothing.
    ComporGloboAerostatico::Libera();
    DestroyBase();
}

void ComporGloboAerostatico::LiberaPartes() {
    delete receptor;
    receptor = nullptr;
    delete pasajeros;
    pasajeros = nullptr;
    grafico.Clear();
    sombra.Clear();
}

void ComporGloboAerostatico::Libera() {
    LiberaPartes();
    vivo = 0;
    Compor::Libera();
}

int ComporGloboAerostatico::Init(NodoMsb* p) {
    Compor::Init(p);
    estado = EN_SUELO;
    resultado = SIN_CAMBIO;
    datos = DatosGlobo();
    alturaGrafico = 50.0f;
    velocidad = 0.0f;
    factorGiro = objetivoGiro = 1.0f;
    // Without parameters the balloon is released and 1 is returned, the same outcome as for a
    // missing tag below.
    if (!p) {
        Libera();
        return 1;
    }
    estropeado = p->GetBoolTag("ESTROPEADO", false);
    p->GetCadenaTag("EVENTO_ACTIVACION", eventoActivacion, sizeof eventoActivacion, "");
    p->GetCadenaTag("NOMBRE_AN2_GLOBO", animacion, sizeof animacion, "");
    const char* error = nullptr;
    const NodoMsb* vel = p->FindTag("VEL");
    char receptorTexto[101] = {};
    p->GetCadenaTag("TIPO_RECEPCION_IMPACTO", receptorTexto, sizeof receptorTexto, "");
    // 0 stands for an unknown kind and is reported as an error below; Serializa also accepts only
    // the two named kinds.
    tipoReceptor = IgualTextoSinCaso(receptorTexto, "ENERGIA")  ? RECEPTOR_ENERGIA
                   : IgualTextoSinCaso(receptorTexto, "EXACTO") ? RECEPTOR_EXACTO
                                                                : 0;
    // The checks run in a chain, so only the first missing item is named, and nothing is allocated
    // until all three are present.
    if (!animacion[0]) {
        error = "NOMBRE_AN2_GLOBO";
    } else if (!vel) {
        error = "VEL";
    } else if (!tipoReceptor) {
        error = "TIPO_RECEPCION_IMPACTO";
    }
    if (!error) {
        velocidades[0] = vel->GetFloatTag("NORMAL", 0.0f);
        velocidades[1] = vel->GetFloatTag("RAPIDA", 0.0f);
        velocidades[2] = vel->GetFloatTag("SUPER_RAPIDA", 0.0f);
        const float grados = vel->GetFloatTag("GIRO", 0.0f);
        // Degrees become a binary angle in which 180 degrees is 2^31. Going through a signed
        // 64-bit value lets a negative angle wrap: 90 gives 0x40000000 and -90 gives 0xC0000000,
        // which is 270 degrees.
        giro = uint32_t(int64_t(std::lround(double(grados) * 2147483648.0 / 180.0)));
        // The balloon needs its receiver's node.
        const NodoMsb* nodoReceptor = p->FindTag("RECEPTOR_IMPACTOS");
        // The component owns the raw pointer from here on. If a later step fails, Libera deletes
        // it through LiberaPartes.
        receptor = CreaReceptorImpactos(tipoReceptor).release();
        if (!receptor || !nodoReceptor || receptor->Init(nodoReceptor) != 0) error = "RECEPTOR_IMPACTOS";
    }
    if (!error) {
        pasajeros = new PasajerosVehiculo;
        if (pasajeros->Init(p->FindTag("GESTOR_PASAJEROS")) != 0) error = "GESTOR_PASAJEROS";
    }
    if (error) {
        std::fprintf(stderr, "GloboAerostatico: falta o no vale %s\n", error);
        Libera();
        return 1;
    }
    vivo = 1;
    return 0;
}

int ComporGloboAerostatico::SetBicho(Bicho* dueno) {
    if (Compor::SetBicho(dueno) != 0) return 1;
    dueno->tipo = kTipo;
    // The entity points into this component, so QuitaBicho must clear the pointer before the
    // component goes away.
    dueno->datosTipo = &datos;
    dueno->tipoTraza = 2;
    dueno->valorTraza = 2;
    // The passenger manager refuses an entity without an animator or a compartment.
    if (receptor && receptor->SetValor(dueno) != 0) return 1;
    if (pasajeros && pasajeros->SetVehiculo(dueno) != 0) return 1;
    return 0;
}

void ComporGloboAerostatico::QuitaBicho() {
    // The type data is cleared only while it is still this balloon's record; if something else has
    // been put there since, it is left alone.
    if (bicho && bicho->datosTipo == &datos) {
        bicho->tipo = 0;
        bicho->datosTipo = nullptr;
    }
    if (receptor) receptor->ClearValor();
    if (pasajeros) pasajeros->ClearVehiculo();
    Compor::QuitaBicho();
}

void ComporGloboAerostatico::PostInit() {
    alturaGrafico = 50.0f;
    if (!bicho) return;
    const bool zezidiv = IgualTextoSinCaso(animacion, "GloboAerostaticoZezidiv.an2");
    const float arriba[3] = {bicho->pos[0], bicho->pos[1], bicho->pos[2] + alturaGrafico};
    PoligonoSuelo* pol = nullptr;
    float z = bicho->pos[2];
    // Suelo leaves z untouched when there is no floor, so the shadow then starts at the entity's
    // own height.
    Suelo(bicho->pos[0], bicho->pos[1], pol, z);
    const float abajo[3] = {bicho->pos[0], bicho->pos[1], z};
    // True means the animation could not be had. The position is then written straight into the
    // field, as there is no loaded graphic to place.
    if (CreaGrafico(grafico, animacion, zezidiv ? 264.0f : 300.0f, zezidiv ? 115.0f : 148.0f, 1))
        std::memcpy(grafico.pos, arriba, sizeof grafico.pos);
    else
        grafico.SetPosAngulo(arriba, 0);
    if (CreaGrafico(sombra, "SOMBRAS.AN2", 0.0f, 80.0f, 3))
        std::memcpy(sombra.pos, abajo, sizeof sombra.pos);
    else
        sombra.SetPosAngulo(abajo, 0);
    std::memcpy(puntoSombra, abajo, sizeof puntoSombra);
    sombra.SetMarcoEscena(1);
    escalaSombra = 0.07f;
    // Fills in the shadow's sequence names and picks one; it must come after the shadow exists,
    // since the choice is set on it.
    PostCargaPartida();
    // Without an activation event the balloon can be selected from the start. With one, it is
    // taken off the lists and hidden, and stays so until Activa undoes both.
    if (!eventoActivacion[0]) {
        if (g_Mundo) g_Mundo->AddBichoAListas(bicho, LISTA_SELE);
        return;
    }
    // The mission hands the activation event on.
    if (Mision* m = g_Mundo ? g_Mundo->mision : nullptr)
        m->AddReceptorEvento(int32_t(CodigoEventoMision(eventoActivacion)), bicho);
    if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, kTodasLasListas);
    bicho->listasMundo = 0;
    bicho->visiblePermitido = 0;
    grafico.SetVisible(false);
    sombra.SetVisible(false);
}

bool ComporGloboAerostatico::CreaGrafico(RepresentacionObjeto& r, const char* nombre, float radio, float alto,
                                         int32_t modo) {
    // InitCilindro gives 0 on success, while this method returns true on failure.
    if (r.InitCilindro(bicho->escenario, radio, alto, nombre, modo) == 0) return false;
    // Without its animation the graphic keeps its place and name and draws nothing.
    std::fprintf(stderr, "GloboAerostatico %s: no se puede cargar %s\n", bicho->GetNombreToken(), nombre);
    r.Clear();
    r.escenario = bicho->escenario;
    std::snprintf(r.nombre, sizeof r.nombre, "%s", nombre);
    r.radio = radio;
    r.altura = alto;
    return true;
}

void ComporGloboAerostatico::PostCargaPartida() {
    const Escenario* e = g_Mundo && bicho ? g_Mundo->GetEscenario(bicho->escenario) : nullptr;
    // Entry 0 serves outside the zones and entry 1 inside, the same index EligeSombra computes.
    // These names are not saved, so they have to be rebuilt after a load.
    for (int i = 0; i < 2; i++)
        std::snprintf(secuenciasSombra[i], sizeof secuenciasSombra[i], "%s",
                      e && e->IsSombraConLuz(i == 1) ? "SOMBRAHL" : "SOMBRA");
    // Forced, because the index may be the same as before while the name behind it has just been
    // rewritten.
    EligeSombra(true);
}

void ComporGloboAerostatico::EligeSombra(bool forzado) {
    const Escenario* e = g_Mundo && bicho ? g_Mundo->GetEscenario(bicho->escenario) : nullptr;
    const int32_t k = e && bicho->poligono && bicho->poligono->IsEnZonasEscenario(e) ? 1 : 0;
    if (!forzado && k == sombraElegida) return;
    sombraElegida = k;
    sombra.SetSecuencia(secuenciasSombra[k], 0);
}

// On failure pol is null and z keeps the caller's value. Update and PostInit rely on that by
// loading z with the entity's height beforehand.
bool ComporGloboAerostatico::Suelo(float x, float y, PoligonoSuelo*& pol, float& z) const {
    pol = nullptr;
    Sector* sector = g_Mundo && bicho ? g_Mundo->GetSector(uint32_t(bicho->escenario)) : nullptr;
    if (sector) pol = sector->FindPoligono(x, y);
    if (!pol) return false;
    z = pol->GetAlturaEn(x, y);
    return true;
}

// The landing test for the whole footprint, not just the centre: a single unsuitable polygon under
// the cylinder refuses the place, and so does finding none. EV_ATERRIZA asks it once, and the
// descent asks it again each tick, since another body may move in meanwhile.
bool ComporGloboAerostatico::PuedeAterrizar(const float punto[3]) const {
    PoligonoSuelo* inicio = nullptr;
    float z = 0;
    if (!bicho || !Suelo(punto[0], punto[1], inicio, z)) return false;
    std::vector<PoligonoSuelo*> lista;
    ColisionCilindro c;
    c.Set(kAltura, kRadio);
    VolColision::RecogePoligonos(&c, punto, inicio, bicho->angulo, lista);
    if (lista.empty()) return false;
    for (const PoligonoSuelo* p : lista) {
        if (!p->IsTransitable() || (p->flags & (kMarcaSinAterrizaje | kMarcaProhibida | kMarcaNoTransitable)) ||
            p->tipoSuelo == 2)
            return false;
    }
    // The motor must take the place at the balloon's heading: its floor, and no other moving body there.
    if (bicho->motor) {
        PasoMotor paso;
        std::memcpy(paso.pos, punto, sizeof paso.pos);
        paso.poligono = inicio;
        paso.angulo = bicho->angulo;
        // The two tests have opposite senses: TestPasoMapa must be true and TestChoqueBichos must
        // be false.
        if (!bicho->motor->TestPasoMapa(&paso) || bicho->motor->TestChoqueBichos(&paso)) return false;
    }
    return true;
}

// Commits a trial position or leaves the entity where it was; position and floor polygon change
// together. It reads the state after Update's switch, so a balloon that has just reached its
// height is judged by the loose high rule, and one that has just touched down by the strict ground
// rule.
bool ComporGloboAerostatico::AceptaPosicion(const float p[3]) {
    PoligonoSuelo* pol = nullptr;
    float z = 0;
    if (!Suelo(p[0], p[1], pol, z)) return false;
    const bool alto = estado == EN_ALTURA || estado == VOLANDO;
    const VolColision::FiltroSuelo filtro = [alto](PoligonoSuelo* q) {
        if (q->flags & kMarcaProhibida) return false;
        return alto || (q->IsTransitable() && !(q->flags & kMarcaNoTransitable));
    };
    if (!VolColision::TestMapa(&cilindro, p, pol, bicho->angulo, filtro, kAlturaVuelo, 0)) return false;
    std::memcpy(bicho->pos, p, sizeof bicho->pos);
    bicho->poligono = pol;
    bicho->flagsEstado |= kFlagMovido;
    return true;
}

// Speeds up by 0.25 a tick until the remaining distance is at most 18 times the speed, then slows
// down. At speed 10 braking starts 180 units before the goal; with 500 left and speed 0 the first
// tick gives 0.25. The lower limit of 0.25 keeps the balloon from stalling short of its goal, even
// when the distance is 0 or negative.
void ComporGloboAerostatico::CambiaVelocidad(float distancia) {
    if (velocidad * 180.0f >= distancia * 10.0f) {
        velocidad -= kPasoVelocidad;
    } else {
        velocidad += kPasoVelocidad;
    }
    if (velocidad > kVelocidadMaxima) velocidad = kVelocidadMaxima;
    if (velocidad < kPasoVelocidad) velocidad = kPasoVelocidad;
}

// Works out how far to slow down for a change of course, from the angle between the old target and
// the new one as seen from the balloon. It needs the old destino, so it must run before that is
// overwritten.
void ComporGloboAerostatico::PreparaGiro(const float nuevo[3]) {
    for (int i = 0; i < 3; i++) desvioGiro[i] = destino[i] - bicho->pos[i];
    const double ax = destino[0] - bicho->pos[0], ay = destino[1] - bicho->pos[1];
    const double bx = nuevo[0] - bicho->pos[0], by = nuevo[1] - bicho->pos[1];
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    double angulo = 0;
    // If either target coincides with the balloon the angle stays 0, as happens after an arrival.
    // The clamp keeps rounding from pushing acos outside -1 to 1.
    if (la > 0 && lb > 0) angulo = std::acos(std::fmax(-1.0, std::fmin(1.0, (ax * bx + ay * by) / (la * lb))));
    // A reversal of 180 degrees gives sqrt(0 + 0.15), about 0.39, and 90 degrees about 0.93. Below
    // roughly 64 degrees the sum passes 1 and is capped, so there is no slowing.
    objetivoGiro = float(std::sqrt(std::fmin(1.0, std::cos(angulo / 2) + 0.15)));
    factorGiro = 1.0f;
    giroPendiente = 1;
}

void ComporGloboAerostatico::Update() {
    if (!vivo || !activo || !bicho) return;
    float p[3] = {bicho->pos[0], bicho->pos[1], bicho->pos[2]};
    PoligonoSuelo* pol = nullptr;
    // Starts at the balloon's own height, which stays in use if no floor is found.
    float suelo = p[2];
    Suelo(p[0], p[1], pol, suelo);
    bool mueve = true;
    switch (estado) {
        case EN_SUELO:
            faseBalanceo = 0;
            mueve = false;
            break;
        case SUBIENDO:
            CambiaVelocidad(kAlturaVuelo - p[2]);
            p[2] += velocidad;
            // Pins the height at exactly 500 whatever the last step overshot; this also brings
            // down a balloon that was above 500 when it began to rise.
            if (p[2] >= kAlturaVuelo) {
                p[2] = kAlturaVuelo;
                velocidad = 0;
                estado = EN_ALTURA;
                resultado = SIN_CAMBIO;
                grafico.SetMarcoEscena(3);
                if (bicho->animador) bicho->animador->QuitaOrdenPreferente(true);
            }
            break;
        case BAJANDO:
            Aplasta(bicho);
            CambiaVelocidad(p[2] - suelo);
            p[2] -= velocidad;
            if (p[2] <= suelo) {
                p[2] = suelo;
                velocidad = 0;
                resultado = SIN_CAMBIO;
                estado = EN_SUELO;
                // The counterpart of EV_DESPEGA, which takes the balloon off this list when it
                // leaves the ground.
                if (g_Mundo) g_Mundo->AddBichoAListas(bicho, LISTA_ESQU);
            } else if (!PuedeAterrizar(destino)) {
                velocidad = 0;
                resultado = RECHAZADO;
                estado = SUBIENDO;
            }
            break;
        case EN_ALTURA:
            // The phase is a 32-bit binary angle, so it wraps by itself after a full turn: at 3
            // degrees a tick, every 120 ticks.
            faseBalanceo += pasoBalanceo;
            // The sine is added to the height as a speed, not set as an offset. From phase 0 the
            // balloon climbs about 27 units in 60 ticks and sinks back in the next 60.
            p[2] += float(std::sin(double(faseBalanceo) * (3.14159265358979323846 / 2147483648.0)) * 0.7);
            break;
        case VOLANDO: {
            const float dx = destino[0] - p[0], dy = destino[1] - p[1];
            const float d = std::sqrt(dx * dx + dy * dy);
            CambiaVelocidad(d);
            if (giroPendiente) {
                velocidad *= factorGiro;
                // objetivoGiro below 1 means still slowing down; reaching it sets it to 1, which
                // switches to the recovery branch. For a reversal the factor falls from 1 to about
                // 0.35 in eight ticks, then returns through 0.83 to 1 in two, which ends the turn.
                if (objetivoGiro < 1.0f) {
                    factorGiro = factorGiro * 0.94786733f - 0.045f;
                    if (factorGiro <= objetivoGiro) objetivoGiro = 1.0f;
                } else {
                    factorGiro = factorGiro * 2.11f + 0.09f;
                    if (factorGiro >= 1.0f) {
                        factorGiro = 1.0f;
                        giroPendiente = 0;
                    }
                }
                if (velocidad < kPasoVelocidad) velocidad = kPasoVelocidad;
            }
            // Within one step plus one unit the balloon is put exactly on the target, so it cannot
            // overshoot and circle. The exact copy also matters to EV_ATERRIZA, which compares
            // these coordinates for equality.
            if (d > velocidad + 1.0f) {
                p[0] += dx / d * velocidad;
                p[1] += dy / d * velocidad;
            } else {
                p[0] = destino[0];
                p[1] = destino[1];
                bicho->flagsEstado |= kFlagMovido;
                velocidad = 0;
                resultado = SIN_CAMBIO;
                estado = EN_ALTURA;
            }
            break;
        }
        default: mueve = false; break;
    }
    // A refused step leaves the entity in its old place with speed 0. A flight is called off and
    // the balloon hovers; a rise or a descent keeps its state and tries again next tick.
    if (mueve && !AceptaPosicion(p)) {
        const bool volando = estado == VOLANDO;
        velocidad = 0;
        if (volando) {
            resultado = RECHAZADO;
            estado = EN_ALTURA;
        }
    }
    // Graphics follow the entity.
    const float arriba[3] = {bicho->pos[0], bicho->pos[1], bicho->pos[2] + alturaGrafico};
    grafico.SetPosAngulo(arriba, 0);
    grafico.Update();
    Suelo(bicho->pos[0], bicho->pos[1], pol, suelo);
    // At 500 units above the floor this gives 1 - 500/600, about 0.17; from 570 up it stays at
    // 0.05.
    escalaSombra = std::fmax(0.05f, 1.0f - (bicho->pos[2] - suelo) / 600.0f);
    puntoSombra[0] = bicho->pos[0];
    puntoSombra[1] = bicho->pos[1];
    puntoSombra[2] = suelo;
    sombra.SetPosAngulo(puntoSombra, 0);
    EligeSombra(false);
    sombra.Update();
    CopiaRegistro();
    if (pasajeros) pasajeros->Update();
    Quieto();
}

// Tells the entity when the balloon has come to rest and when it stirs again; SetPartesVisibles is
// called only on those changes. At rest means same position, same heading and no passengers. The
// first such tick loads the counter with 6 and the next six count it down, so rest is declared on
// the seventh in a row; any change starts the count afresh.
void ComporGloboAerostatico::Quieto() {
    const bool quieto = std::memcmp(ultimaPos, bicho->pos, sizeof ultimaPos) == 0 && ultimoAngulo == bicho->angulo &&
                        (!pasajeros || pasajeros->IsVacio());
    std::memcpy(ultimaPos, bicho->pos, sizeof ultimaPos);
    ultimoAngulo = bicho->angulo;
    if (!quieto) {
        quietoCorriendo = 0;
        if (ultimoQuieto) {
            ultimoQuieto = 0;
            bicho->SetPartesVisibles(false);
        }
        return;
    }
    if (ultimoQuieto) return;
    if (!quietoCorriendo) {
        quietoCorriendo = 1;
        ticksQuieto = 6;
    } else if (--ticksQuieto <= 0) {
        quietoCorriendo = 0;
        ultimoQuieto = 1;
        bicho->SetPartesVisibles(true);
    }
}

void ComporGloboAerostatico::Activa() {
    if (!bicho) return;
    if (g_Mundo) g_Mundo->AddBichoAListas(bicho, kTodasLasListas);
    bicho->visiblePermitido = 1;
    grafico.SetVisible(true);
    sombra.SetVisible(true);
}

// Leaves the component attached but inert: clearing vivo stops further ticks and messages, while
// the entity stays in the world as a neutral one that is off the selection and visibility lists.
void ComporGloboAerostatico::Destruye() {
    vivo = 0;
    if (bicho->habitaculo) bicho->habitaculo->SetAbandonado();
    if (bicho->contadores) bicho->contadores->ClearFlag();
    if (bicho->motor) {
        bicho->motor->Parar();
        bicho->motor->Desactivar();
    }
    if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, LISTA_SELE | LISTA_VISI);
    bicho->SetBando(BANDO_NEUTRAL);
}

void ComporGloboAerostatico::Mensaje(int32_t evento, intptr_t parametro) {
    if (!vivo || !activo || !bicho) return;
    // Movement commands leave the switch with break, so their answer is in the record as soon as
    // the call returns. The other events return directly and leave the record alone.
    switch (evento) {
        case EV_IMPACTO:
            if (ReceptorImpactosGlobo::Recibe(receptor, bicho, reinterpret_cast<const AvisoImpacto*>(parametro)))
                Destruye();
            return;
        case EV_ACTIVACION:
            // The parameter is the event code itself, not a pointer to it.
            if (eventoActivacion[0] && uint32_t(parametro) == CodigoEventoMision(eventoActivacion)) Activa();
            return;
        case EV_ATERRIZA: {
            PoligonoSuelo* pol = nullptr;
            float punto[3] = {bicho->pos[0], bicho->pos[1], 0};
            if (!Suelo(punto[0], punto[1], pol, punto[2])) {
                resultado = RECHAZADO;
                break;
            }
            // After a flight to this very spot, the height given with the target must also match
            // the floor. Sent to (100, 200, 40) over a floor at 40, the balloon may come down;
            // sent to (100, 200, 45), it is refused.
            if (destino[0] == punto[0] && destino[1] == punto[1] &&
                (destino[2] != punto[2] || !PuedeAterrizar(destino))) {
                resultado = RECHAZADO;
                break;
            }
            if (estado >= SUBIENDO && estado <= VOLANDO && PuedeAterrizar(punto)) {
                // Undoes the scene frame and the ordering set when the balloon reached its height;
                // a descent begun from another state skips this.
                if (estado == EN_ALTURA) {
                    grafico.SetMarcoEscena(0);
                    if (bicho->animador) bicho->animador->UpdateOrdenacion();
                }
                std::memcpy(destino, punto, sizeof destino);
                estado = BAJANDO;
                resultado = ACEPTADO;
            } else {
                resultado = RECHAZADO;
            }
            break;
        }
        case EV_DESPEGA:
            if (estado == EN_SUELO && g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, LISTA_ESQU);
            // Covers the ground, rising and descending states, so a descent can be broken off by
            // ordering a take-off.
            if (estado <= BAJANDO) {
                estado = SUBIENDO;
                resultado = ACEPTADO;
            } else {
                resultado = RECHAZADO;
            }
            break;
        case EV_PARA:
            if (estado == EN_SUELO || estado == EN_ALTURA || estado == VOLANDO) {
                resultado = SIN_CAMBIO;
                // A stopped flight hovers where it is and keeps destino, from which the next
                // EV_VUELA_A measures the turn.
                if (estado != EN_SUELO) estado = EN_ALTURA;
            } else {
                resultado = RECHAZADO;
            }
            break;
        case EV_VUELA_A: {
            const float* p = reinterpret_cast<const float*>(parametro);
            PoligonoSuelo* pol = nullptr;
            float z = 0;
            // Only a hovering balloon takes a new target; one in flight must be sent EV_PARA
            // first.
            if (!p || estado != EN_ALTURA || !Suelo(p[0], p[1], pol, z)) {
                resultado = RECHAZADO;
                break;
            }
            // A turn still in progress is carried on rather than restarted, so its factor does not
            // jump back to 1.
            if (!giroPendiente) PreparaGiro(p);
            std::memcpy(destino, p, sizeof destino);
            estado = VOLANDO;
            resultado = ACEPTADO;
            break;
        }
        case EV_PUEDE_ATERRIZAR:
            // The answer goes into the caller's byte; a null pointer is skipped.
            if (uint8_t* r = reinterpret_cast<uint8_t*>(parametro)) *r = PuedeAterrizar(bicho->pos) ? 1 : 0;
            return;
        case EV_SUBE:
        case EV_SUBE2:
        case EV_SUBE3:
            if (pasajeros) pasajeros->SubePasajero(reinterpret_cast<const AvisoSubida*>(parametro), false);
            return;
        case EV_BAJA:
            if (pasajeros) pasajeros->BajaPasajero(reinterpret_cast<const AvisoBajada*>(parametro));
            return;
        default: return;
    }
    CopiaRegistro();
}

void ComporGloboAerostatico::CopiaRegistro() {
    datos.resultado = resultado;
    datos.estado = estado;
    // Riders read the state in the record's first word.
    datos.SetTipo(estado);
}

// One routine serves both directions, so the order of the calls is the save format: moving, adding
// or dropping one breaks existing saves. Returns 0 on success; on failure the parts are released
// and 1 is returned.
int ComporGloboAerostatico::Serializa(int grabar, StreamGrabacion* s) {
    if (!grabar) {
        // A load replaces the current parts, so the old ones are deleted first; otherwise the
        // pointers set below would leak them.
        LiberaPartes();
        ClearBicho();
    }
    bool ok = Compor::Serializa(grabar, s) == 0;
    if (ok) {
        Tag(grabar, s);
        s->SerializaInt32(grabar, estado);
        Vector(grabar, destino, s);
        Vector(grabar, desvioGiro, s);
        s->SerializaInt32(grabar, resultado);
        s->SerializaFloat(grabar, velocidad);
        Vector(grabar, puntoSombra, s);
        s->SerializaFloat(grabar, alturaGrafico);
        // Both graphics must be present, so a load that reads anything other than 1 here fails.
        uint32_t hay = 1;
        s->SerializaUint32(grabar, hay);
        ok = !s->HayError() && hay == 1 && grafico.Serializa(grabar, s) == 0;
        if (ok) {
            hay = 1;
            s->SerializaUint32(grabar, hay);
            ok = !s->HayError() && hay == 1 && sombra.Serializa(grabar, s) == 0;
        }
    }
    if (ok) {
        for (float& v : velocidades) s->SerializaFloat(grabar, v);
        s->SerializaUint32(grabar, giro);
        s->SerializaInt32(grabar, tipoReceptor);
        Vector(grabar, ultimaPos, s);
        s->SerializaUint32(grabar, ultimoAngulo);
        s->Serializa(grabar, animacion, 30);
        s->Serializa(grabar, eventoActivacion, 30);
        // Ends both names inside their arrays even if the loaded bytes hold no terminator.
        animacion[29] = eventoActivacion[29] = 0;
        uint32_t hay = pasajeros ? 1 : 0;
        s->SerializaUint32(grabar, hay);
        ok = !s->HayError() && hay <= 1;
        if (ok && hay) {
            // On a load the manager has to exist before it can read itself. On a save the existing
            // one writes itself, and a count of 0 skips it.
            if (!grabar) pasajeros = new PasajerosVehiculo;
            ok = pasajeros->Serializa(grabar, s) == 0;
        }
    }
    if (ok) {
        s->SerializaUint8(grabar, vivo);
        for (int32_t& v : datos.valores) s->SerializaInt32(grabar, v);
        s->SerializaInt32(grabar, datos.resultado);
        s->SerializaInt32(grabar, datos.estado);
        s->SerializaUint8(grabar, quietoCorriendo);
        s->SerializaInt32(grabar, ticksQuieto);
        s->SerializaUint8(grabar, ultimoQuieto);
        s->SerializaUint32(grabar, faseBalanceo);
        s->SerializaUint8(grabar, giroPendiente);
        s->SerializaFloat(grabar, factorGiro);
        s->SerializaFloat(grabar, objetivoGiro);
        s->SerializaUint8(grabar, estropeado);
        // Checked before the receiver is made, because the kind decides which receiver is built to
        // read the rest of the stream.
        ok = !s->HayError() && (tipoReceptor == RECEPTOR_ENERGIA || tipoReceptor == RECEPTOR_EXACTO);
    }
    if (ok) {
        if (!grabar) {
            receptor = CreaReceptorImpactos(tipoReceptor).release();
            if (receptor && bicho) {
                // The entity's link to this record is a pointer and is not in the stream, so it is
                // set again here, together with the ties SetBicho would make.
                bicho->tipo = kTipo;
                bicho->datosTipo = &datos;
                receptor->SetValor(bicho);
                if (pasajeros) pasajeros->SetVehiculo(bicho);
            }
        }
        ok = receptor && receptor->Serializa(grabar, s) == 0;
        Tag(grabar, s);
        ok = ok && !s->HayError();
    }
    if (!ok) {
        LiberaPartes();
        Compor::Libera();
        return 1;
    }
    return 0;
}
