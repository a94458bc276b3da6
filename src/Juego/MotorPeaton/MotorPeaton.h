// The motor of people and animals: a state machine over a constant table of pedestrian states
// that runs the step of its current state once a tick and drives the animator through requests.
#pragma once

#include "Juego/Geometria/Ocupante.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Motores/Motor.h"
#include "Juego/MotorPeaton/NombresAnimPeaton.h"
#include "Juego/MotorPeaton/PeticionAnim.h"

#include <cstdint>
#include <vector>

class AristaPoligono;
class Cable;
class ComporEscala;
class DescFachada;
class Sector;
class LineaAltura;
class MotorPeaton;
class RegistroGancho;
struct PlazaHabitaculo;

// One row of the state table.
struct FilaEstadoPeaton {
    int32_t actividad;           // 19 keeps the current activity
    int32_t fallback;            // state taken when the state fails
    uint32_t flags;              // FL_PEATON_*
    uint8_t tienePaso;           // the state has a per-tick step
    void (MotorPeaton::*paso)(); // null for the steps not built (states 86, 107, 181)
};

class MotorPeaton : public Motor {
public:
    static constexpr int32_t kNumEstados = 182;
    // Detour points an advance plans at most, ahead of its target.
    static constexpr int32_t kMaxDesvios = 10;
    // Flags of a state row.
    // The owner's state bit of a walker that moved this tick.
    static constexpr uint32_t kMovidoPeaton = 0x4000;
    static constexpr uint32_t FL_PEATON_ABORTO_DIFERIDO = 0x001;
    static constexpr uint32_t FL_PEATON_ANIM_LIBRE = 0x002;
    static constexpr uint32_t FL_PEATON_MOVIENDO = 0x004;
    static constexpr uint32_t FL_PEATON_FUERA_DE_SUELO = 0x008;
    static constexpr uint32_t FL_PEATON_FRENA_TRAS_OTRO = 0x010;
    static constexpr uint32_t FL_PEATON_REPOSO = 0x020;
    static constexpr uint32_t FL_PEATON_INTERRUMPIBLE = 0x040;
    static constexpr uint32_t FL_PEATON_FLAG7 = 0x080;
    static constexpr uint32_t FL_PEATON_COMPROMETIDO = 0x100;
    // The motor flag that the description's ATRAVIESAALAMBRADAS sets.
    static constexpr int32_t kAtraviesaAlambradas = 0x20;
    // Sizes of the saved blocks.
    static constexpr int32_t kTamImagenMov = 640;
    static constexpr int32_t kTamImagenFin = 405;
    static constexpr int32_t kMaxPuntosLista = 4096;

    MotorPeaton();
    ~MotorPeaton() override;

    static const FilaEstadoPeaton& GetFila(int32_t e);

    int Init(NodoMsb* nodo, Bicho* dueno) override;
    int Release() override;
    void Tick() override;
    int Serializa(int grabar, StreamGrabacion* s) override;
    // After a load: finds the detour obstacle again by its saved position.
    void ResuelveReferencias() override;
    void OlvidaBicho(const Bicho* b) override;

    // The state machine.
    void SetEstado(int32_t e);
    void MarcaTerminado() { estado = ESTADO_HECHO; }
    void Abortar();
    void AbortarDiferido();
    void SetEstadoQuieto();
    void EntraEstado1();
    // State 0 with the resting animations.
    void SetEstadoReposo();
    // Releases what the activity holds and resets the speed.
    bool DejaActividad();
    void PlayAnim(int32_t id, int32_t frames);
    void StopAnim();
    void PasoReposo();
    void PlayQuietoPostura();
    void PlayQuietoPose();
    void PlayAvancePostura();
    // The walk code of the posture, then the stairs codes by whether the owner rose.
    void PlayAvanceAndarElegido();
    // The run code (a walk for the first stride after a start turn), the stairs codes, and in the
    // straight and leg states the lean into a bend up to 7 ticks ahead.
    void PlayAvanceCorrerElegido();
    // Sneaking: the owner's sneak flag, the sneaking walk in its animation set, the stance not
    // forbidden, and an enemy near in sight.
    bool IsSigiloso() const;
    // The standing idle: 7 sneaking, else the walk variation's.
    int32_t CodigoQuietoDePie() const;
    // An enemy soldier in action within 5 cells of the entity in its sector's grid, with a clear line
    // of sight between their eyes (half their heights up).
    static bool MarcaCeldasCerca(const Bicho* b);
    // The walk code by posture: the variation's in posture 2, 46 in 4, the load row's in 5, else 1.
    int32_t CodigoAndarPostura() const;
    bool EnEscaleras() const;
    // Moves the lean 0.2 toward its target, stopping on it.
    void AcercaInclinacionCurva();
    void UpdateRepresentacion();
    // Body torsion of the walrus and the crocodile.
    int LeeTorsion(NodoMsb* nodo);
    void PasoTorsion();
    void ApuntaTorsion(const float* punto);
    void ResetPeaton();

    // Ground, falls and pushes.
    // Chooses the physical state from the owner's polygon and applies it.
    void UpdateTerreno();
    // As UpdateTerreno, but a diver at depth on water goes straight into the diving idle.
    void CompruebaAgua();
    // The start in the world: step record at the owner, abilities from the animation set, the
    // physical state of the ground, the resting animation.
    void Activa() override;
    // Stands the owner on the floor polygon under the point in that scenario's sector, at its
    // height, as a placement without checks; no floor there leaves it as it is.
    void ColocaEnSuelo(const float* punto, int32_t escenario, int32_t flag) override;
    // The step record starts from the point and the floor polygon under it.
    void ReponPosicion(const float* punto, int32_t escenario) override;
    // The hop's height curve through the start h0 and the top h1: c and v.
    static void CalculaParabola(float h0, float h1, float& c, float& v);
    bool IsCaidaPeligrosa(float altura) const;
    // A fall of that height landing at the step's point: its noise, then the warning; whether
    // the warning was given.
    bool CaidaConRuido(float altura, const PasoMotor& paso);
    void PlaySplash(const float* punto, PoligonoSuelo* poligono);
    void AcumulaEmpuje(const float* v);
    void ResetEmpuje();
    void EntraExplosion();
    // The pedestrian dies or is disabled, by activity.
    void Muere();
    // Completes the current transition at once (the path tool plans anew).
    void TerminaTransicion();
    // DISTANCIA_CAIDA_CON_RUIDO, looked up once; below 0 until then.
    static float distanciaCaidaConRuido;

    // The motor interface.
    bool IsMovil() override { return !(GetFila(estadoPeaton).flags & FL_PEATON_REPOSO); }
    bool IsPausado() override { return estadoPeaton == 142; }
    bool IsSeleccionable() override { return actividad != 13; }
    // On a floor polygon flagged 0x8000 or 0x20000, neither hanging nor diving.
    bool IsEnPoligonoEspecial() override;
    void SetModoVelocidad(float v) override { velocidad = v; }
    float GetVelocidadMax() override { return velocidad; }
    float GetVelocidad() override;
    const float* GetVectorVelocidad() override { return velocidadMov; }
    float GetVelocidadTope() override { return velMax; }
    float GetAceleracion() override { return acel; }
    void SetVelocidadGiro(uint32_t a) override { velAngular = a; }
    // The diving control (MandosBuceoPeaton.cpp): started with the turn speed and the forward and
    // backward thrust speeds, ended by clearing it; thrust, turns and rising or sinking each tick
    // the control is held, an overloaded diver sinking instead.
    bool SetVelocidadVehiculo(uint32_t giro, float adelante, float atras, float, float) override;
    bool TestAndClearFlag10() override;
    void OrdenAvanzar() override;
    void OrdenRetroceder() override;
    void OrdenGiroPositivo() override;
    void OrdenGiroNegativo() override;
    void OrdenAccionA() override;
    void OrdenAccionB() override;
    void OrdenModoA() override;
    void GetAnguloA(uint32_t* s) override {
        if (s) *s = giroActual;
    }
    void GetAnguloB(uint32_t* s) override {
        if (s) *s = velAngular;
    }
    void GetRumboObjetivo(uint32_t* s) override {
        if (s) *s = anguloDestino;
    }
    Bicho* GetEscala() override { return actividad == 3 ? escala : nullptr; }
    Bicho* GetGancho() override { return actividad == 4 ? gancho : nullptr; }
    PasoMotor* GetPaso() override { return &pasoMov; }
    intptr_t IsEstadoInterrumpible(const ArgsMotor&) override;
    intptr_t IsEstadoFlag2(const ArgsMotor&) override;
    intptr_t IsEstadoFlag3(const ArgsMotor&) override;
    intptr_t IsEstadoFlag7(const ArgsMotor&) override;
    intptr_t IsEstadoFlag8(const ArgsMotor&) override;
    intptr_t IsEstado21(const ArgsMotor&) override;
    // Not thrown by a blast: the fall and flight states (4 to 7) are over, or were never entered.
    intptr_t IsCongelado(const ArgsMotor&) override { return estadoPeaton < 4 || estadoPeaton > 7 ? 1 : 0; }
    // The fall's animation while the owner lies where a blast or a knock-down left him.
    int32_t GetAnimacionEstado() const override { return estadoPeaton == 1 && tendido ? animCaida : -1; }
    // Whether the owner may take up a state at a point (v[0] state, v[1] the point, v[2] its floor
    // polygon): there must be a walkable polygon there.
    intptr_t PuedeAccion(const ArgsMotor& a) override;
    intptr_t GetTickMarca(const ArgsMotor&) override { return tickMarca; }
    intptr_t SetTickMarca(const ArgsMotor&) override;
    Cable* GetBarra() override { return actividad == 5 ? barra : nullptr; }
    bool IsEncarado() const;
    bool IsCorriendoDePie() const { return corriendo && actividad == 0 && postura == 2 && estado == ESTADO_EN_CURSO; }
    bool IsNadandoRapido() const { return corriendo && actividad == 0 && postura == 1 && estado == ESTADO_EN_CURSO; }
    bool IsHundiendose() const { return hundiendose != 0; }
    void SetMarcaSalto(bool v) { marcaSalto[0] = marcaSalto[1] = v ? 1 : 0; }
    bool IsMarcaSalto() const { return marcaSalto[0] && marcaSalto[1]; }
    void MandoMovimiento40() { mandos[3] = 1; }

    // Turn animations toward a heading: walking, on the spot, in a pose.
    void PlayGiro(uint32_t rumbo);
    void PlayGiroQuieto(uint32_t rumbo);
    void PlayGiroPose(uint32_t rumbo);
    // The steps of the states built so far.
    void PasoEstado137();
    void PasoEstado141();

    // Turning and step geometry: each helper fills pasoMov, an apply helper writes it to the owner.
    // A polygon flag that only small characters (entity flag 0x400) may cross.
    static constexpr uint32_t kPoligonoSoloCanijos = 0x1000;
    static constexpr int32_t kNumFiltrosPoligonos = 6;
    // One tick of turning toward anguloDestino at velAngular.
    void CalculaGiro();
    // A walking step toward puntoDestino; sinMezcla skips this tick's blend of a new point.
    void PasoAndar(bool sinMezcla);
    // In a queue: a like walker just ahead, heading the same way at about the same speed, slows
    // the step v (x, y) to 0.92.
    void FrenaTrasOtro(float* v);
    // A sideways step at velocidad, to the left of the heading when izquierda; whether it is possible.
    bool PasoLateral(bool izquierda);
    // A step to the point at parameter c of the segment a -> b (kept off its ends), nudged toward
    // the centre of the leg's end polygon, which the step takes.
    void PasoPuntoTramo(float c, const float* a, const float* b, PoligonoSuelo* fin);
    // Keeps the step inside the owner's polygon.
    void RecortaPasoPoligono();
    // Keeps the step from passing puntoDestino.
    void RecortaPasoLlegada();
    // A fall's step: 0.8 of the last velocity, or all of it (the form of state 134), with gravity.
    void PasoLento(bool completo = false);
    // The displacement already in pasoMov; caida tests the 3D line and adds gravity.
    void PasoDesplazamiento(bool caida);
    // A segment parameter kept off the ends: 1 or more is 0.98, 0 or less 0.02.
    static float ParametroTramo(float c);
    // Whether the point lies on the segment (within 2), and its parameter along it.
    static bool EnSegmento(const float* punto, const float* a, const float* b, float* t);
    void SetAlturaDestino();
    void AplicaAnguloDestino();
    void AplicaPosicionDestino();
    void AplicaPosicionYAngulo();
    void SetPosicionBicho(const float* punto, PoligonoSuelo* poligono);
    // Obstacles: another entity (earlier in the world's list, same sector) whose volume holds the
    // step point within the height range, or a fixed volume there; a blocking entity goes to
    // bichosMov[0]. Not tested in activities 16 and 17.
    bool HayObstaculoEn(const PasoMotor& paso);
    bool ColisionaBichoEn(const PasoMotor& paso, Bicho* e, const float* pos, uint32_t angulo);
    // ColisionaBichoEn with the entity where it stands.
    bool ColisionaBicho(const PasoMotor& paso, Bicho* e);
    bool TestColisionBicho(PasoMotor* p, Bicho* e, const float* pos, uint32_t angulo) override {
        return p && ColisionaBichoEn(*p, e, pos, angulo);
    }
    bool TestColisionCon(PasoMotor* p, Bicho* e) override { return p && ColisionaBicho(*p, e); }
    // pasoMov is valid and nothing blocks it (bichosMov[0] is cleared first).
    bool PasoAdmisible();
    // A turn on the spot: CalculaGiro with the step kept at the owner's place; whether it is
    // admissible.
    bool GiroEnSitio();
    Bicho* GetBichoBloqueante() const { return bichosMov[0]; }
    // The heading in which a body parts from another on the same point: (n c 13) degrees, n the
    // length of the name and c its first character (0 when empty).
    static uint32_t DireccionNombre(const char* nombre);
    // Moves the owner one unit along its name direction onto the floor polygon there; false when
    // there is none.
    bool ApartaPorNombre();
    // The fraction (0..1) of the move from puntoDestino along v before it meets another body of
    // the owner's sector within the height range; 1 when nothing is met.
    float FraccionLibre(const float* v) const;
    // The same from the point origen (x, y, z). The bodies are gathered from the cells of the
    // sector's second character grid round the move while the grids hold this tick's characters
    // (Mundo::RejillasAlDia), else from the whole world's list.
    float FraccionLibreDesde(const float* origen, const float* v) const;
    // The same measured against every character of the world's list.
    float FraccionLibreMundo(const float* origen, const float* v) const;
    // Avoiding other characters (ESQUIVAR_PEATONES and esquivarPersonajes on, with a volume and a
    // floor polygon).
    bool EsquivaActiva() const;
    // The characters of the owner's sector grid in the cells of the box a-b with one cell of
    // margin: entity lists, then the static lists (fijos 1), each once.
    void CandidatosEsquiva(const float* a, const float* b, std::vector<Bicho*>& lista,
                           std::vector<uint8_t>& fijos) const;
    // Whether the character counts for the avoidance: other than the owner and excluido, with a
    // volume, in the owner's height range, and not one a runner passes (a close one of those
    // becomes bichoDelante).
    // alturas, when given, is the height window (lowest, highest) in place of the owner's z.
    bool EsObstaculoEsquiva(Bicho* b, const Bicho* excluido, const float* alturas = nullptr);
    // The first character whose body circle overlaps the owner's placed at the first path point
    // goes to personajeEnDestino; an idle one is told (reaccionHecha).
    void EsquivaEnDestino();
    // The nearest character whose grown body circle the way to the first path point meets short
    // of it gets a detour point beside it ahead of that point (personajeEnCamino); whether one was
    // inserted.
    bool EsquivaEnCamino();
    // The same for a leg walk that ends across aristaTramo: a character whose circle (grown by the
    // owner's radius + 1, then by 1.15) the way to the crossing meets moves the crossing to 0.05 or
    // 0.95 of the edge, the end nearer the owner first, when that end lies clear of the circle.
    bool EsquivaEnTramo();
    // Counts cuentaRevision down; at 0 the last detour point goes and the way is measured again
    // (4 checks with a new detour, else 1).
    void RevisaEsquiva();
    // The straight advance's way round the cylinders and outlines standing in the owner's
    // polygon: up to 10 detour points ahead of the target in puntosAvance; from inside an obstacle
    // the target alone.
    void PlanificaAvance();
    // The way round an outline obstacle during one planning: the obstacle, the side its vertex
    // range was left by, the corner reached and the corner before the exit edge.
    struct RodeoContorno {
        Ocupante obstaculo;
        int32_t sentido = 0, vertice = -1, verticeSalida = -1;
    };
    // The next corner round the outline o that the line from desde along d enters by edge entrada
    // and leaves by salida: the first corner on the side chosen, or, met again, the next corner
    // on; false when there is no way round or the exit corner was already passed.
    bool RodeaAvance(const Ocupante& o, const float* desde, const float* d, int32_t entrada, int32_t salida,
                     RodeoContorno& r, float* esquina);
    Bicho*& personajeEnDestino() { return bichosMov[3]; }
    Bicho*& personajeEnCamino() { return bichosMov[4]; }
    int32_t cuentaRevision = 0;
    // The pushes of the touching bodies earlier in the world's list: their mean separation into
    // empujeAcumulado (numEmpujes of them), and a knock-over by a fast, repeated or pushing body
    // into state 5, or 6 with an explosion pending. Whether any push was found.
    bool ReaccionEmpuje();
    // The tick's push: the owner moves along the mean push and a running order fails; golpeado
    // tells whether it moved.
    void EmpujeTick();
    // The end of a knock-back start (state 5) and of the wait before an explosion's throw (state 6).
    void TerminaEstado5();
    void LanzaPorExplosion();

    // Selects the polygon filter of the steps (modes 0 to 5; another mode keeps the current one).
    void SetFiltroPoligonos(int32_t modo);
    static bool AdmiteFiltroPoligonos(int32_t modo, const PoligonoSuelo* p);
    bool PuedeAtravesar(const PoligonoSuelo* p) const;
    bool PuedeEntrarPoligono(const PoligonoSuelo* p) const;
    // The step has a polygon the owner may enter.
    bool PasoValido(const PasoMotor& paso) const { return paso.poligono && PuedeEntrarPoligono(paso.poligono); }
    // A vertical speed as a body pitch: clamped to [-2, 2], sin(v pi/4) times 70 degrees.
    static uint32_t ClampInclinacion(float v);

    // Body measures: the collision height, the drawing cut and the selection zone (a puddle of 30,
    // or a cylinder of 10 and the height).
    void AplicaMedidasCuerpo(float altura, float alturaCorte, bool charco);
    // The measures of a row of the physical-state table by index, as they stand.
    void AplicaMedidasFila(int32_t indice);
    // The measures of a physical state; 50 there stands for the owner's own height.
    void AplicaMedidasEstado(int32_t codigo);

    // The state table's dispatch of the current step.
    void EjecutaPaso();

    // Move orders toward a point. Flags: MOV_CORRER run, MOV_SIN_TRANSICIONES no start turns or
    // braking run-outs, MOV_GIRO_PRIMERO a runner may turn on the spot first, MOV_SIN_ESQUIVAR no
    // avoidance of other characters. Each leaves the order state 1, 2 or 3.
    static constexpr uint32_t MOV_SIN_ESQUIVAR = 0x8;
    using Motor::IrAExt;
    // Args: v[0] the point, v[1] the speed's bits, v[2] the move flags; answer the order state.
    intptr_t IrA(const ArgsMotor& a) override;
    intptr_t AvanzarA(const ArgsMotor& a) override;
    void IrA(const float* punto, float vel, uint32_t flagsMov);
    // As IrA toward a point of the polygon fin, which the walk may enter; siguiente may be null.
    void IrAExt(const float* punto, PoligonoSuelo* fin, float vel, const float* siguiente, uint32_t flagsMov);
    // IrAExt along a leg that ends across the edge finTramo (an edge of fin or its twin): the walk
    // ends where it crosses it. Null walks to the point.
    void IrAExtTramo(const float* punto, PoligonoSuelo* fin, AristaPoligono* finTramo, float vel,
                     const float* siguiente, uint32_t flagsMov);
    // The common body of IrA and IrAExt; conDestino also notes the character standing at the target.
    // The leg orders walk in states 36 and 38, IrA in 35 and 37.
    void IrAHacia(const float* punto, PoligonoSuelo* fin, float vel, const float* siguiente, uint32_t flagsMov,
                  bool conDestino, AristaPoligono* finTramo = nullptr);
    void AvanzarA(const float* punto, float vel, uint32_t flagsMov);
    // AvanzarA along a leg that ends across the edge finTramo of fin (or its twin), as IrAExtTramo:
    // states 43 (turn first) and 45.
    void AvanzarAExt(const float* punto, PoligonoSuelo* fin, AristaPoligono* finTramo, float vel,
                     const float* siguiente, uint32_t flagsMov);
    // The common start of the two after their checks: arrival within 2 (4 running), the detours
    // round the obstacles, then the turn first (42, or 43 on a leg) or the advance (44 or 45).
    void ArrancaAvance(const float* punto, uint32_t flagsMov, bool enTramo);
    // Keeps the leg's end polygon and edge (the side that belongs to fin); with the owner already on
    // the edge it is stepped across at its own place: 1 done, -1 refused, 0 not on the edge.
    int32_t TomaTramo(PoligonoSuelo* fin, AristaPoligono* finTramo, bool alinea = true);
    void BucearA(const float* punto, float vel);
    // BucearA along a leg into the polygon fin across its edge finTramo (state 32): the dive ends
    // on entering fin. At the target's height and on the edge already, stepped across at once.
    void BucearAExt(const float* punto, PoligonoSuelo* fin, AristaPoligono* finTramo, float vel);
    // The common body of the two: the dive toward the point in state e (31 or 32).
    void BucearHacia(const float* punto, float vel, int32_t e);
    void Stop() override;
    // Stops the move, with a braking run-out where one applies; whether the motor was on foot.
    bool Frenar();
    void Parar() override { Frenar(); }
    void ResetOrden();
    // Whether a move of that speed ending now brakes with a run-out (Frenar's test; the steps add
    // sinTransiciones).
    bool NecesitaFrenada(float vel2, bool alFinal) const;
    // The end of a braking run-out ahead along v, into posicionFinal.
    void ProyectaFrenada(const float* v);
    void EntraFrenadaCorrer(const float* v, int32_t e);
    void EntraFrenadaNado();
    // State 141, order done.
    void SetEstadoQuietoC() { SetEstadoQuieto(); }
    // Stops the free animation (unless disabled), then stands done at puntoDestino's x, y.
    void ParaEnDestino();
    // The steps of walking, running, crawling and swimming at the surface.
    void PasoEstado35();
    void PasoEstado37();
    // States 36 and 38 follow a path leg: 35 and 37 with the walk stopping at the leg's end edge.
    void PasoEstado36();
    void PasoEstado38();
    // The walking step toward puntoDestino tested toward the leg's end edge, which sets
    // pararEnObjetivo when the step crosses it.
    void PasoAndarTramo(bool sinMezcla);
    // The floor test of PasoAndarTramo for the step pasoMov.dx, dy from the owner.
    void PruebaPasoTramo();
    // A refused leg step taken again straight at puntoDestino, as long but not past it (a bend
    // that grazed a wall's corner); whether it is admissible.
    bool PasoRectoTramo();
    // A step that crossed the leg's end edge: brought onto the end polygon and short of the bodies
    // beyond, then applied.
    void RecortaPasoFinTramo();
    // The last step of a leg walk within reach of the point: onto the floor polygon under it.
    // Whether there is one the walk may enter.
    bool PasoFinalTramo(bool pasado);
    // Takes the next path point (nuevoPunto set) and aims at it.
    void SiguientePuntoCamino();
    void PasoEstado39();
    void PasoEstado40();
    void PasoEstado41();
    void PasoEstado42();
    void PasoEstado43();
    void PasoEstado44();
    // The straight advance along a leg: 44 with the walk stopping at the leg's end edge.
    void PasoEstado45();
    void PasoEstado46();
    void PasoEstado148();
    // In state 37 within 2 of the point (n its squared distance) or past it, with a door in use of
    // kind 3 and the charge on: the door is knocked down and the owner glides through from the
    // door's stand point (state 148). Whether it charged.
    bool CargaContraPuerta(float n, bool pasado);
    // State 140: making room among crowding characters, over 3 ticks after the last one leaves.
    void PasoEstado140();
    // The step away from the touching characters of the owner's side (or neutral) into pasoMov;
    // whether any counted.
    bool PasoApartarse();
    // States 42 and 43: the turn on the spot, then `siguiente` (44 or 45).
    void GiraYAvanza(int32_t siguiente);
    void EntraEstado42();
    void PlayArranque();
    // The side of the bend at puntoDestino toward the next point: 0 within 15 degrees of straight
    // on, 1 turning left, 2 turning right.
    int32_t LadoCamino(const float* siguiente) const;
    void PlayAvanceAnimalAgua() {}
    // The walk-variation codes: field 0 walk, 1 run, 2 idle, 3 turn 45-110, 4 turn over 110,
    // 5 turn in place 45-90, 6 turn in place over 90; 0 when none.
    static int32_t CodigoVariacion(int32_t variacion, int32_t campo);

    // Turns on the spot toward a heading (ArgsMotor: heading, kind); kind 1 turns 4 degrees a
    // tick, any other 15. Order state 2 within a degree, else 1 (state 46).
    using Motor::Girar;
    intptr_t Girar(const ArgsMotor& a) override;
    void Girar(uint32_t rumbo, int32_t tipo);
    // Carried turns (activity 16): toward a point (ArgsMotor: point, kind; state 47, which re-aims
    // at the point while the carrier turns) or to a heading (heading, kind; state 48). Kind 0 turns
    // 15 degrees a tick, kind 1 4, any other keeps the last speed; within that, order state 2.
    intptr_t GirarHaciaSentado(const ArgsMotor& a) override;
    intptr_t GirarLlevado(const ArgsMotor& a) override;
    void GirarSentado(const float* punto, uint32_t rumbo, int32_t tipo);
    // The seat the owner occupies in its carrier's compartment, or null.
    const PlazaHabitaculo* PlazaSentado() const;
    // States 47 and 48: the seated heading turns by giroActual a tick, never past the goal.
    void PasoGiroSentado(bool reApunta);
    void PasoEstado47() { PasoGiroSentado(true); }
    void PasoEstado48() { PasoGiroSentado(false); }
    // A sidestep toward the point, standing only (state 28); ladoDesplazar: the point lies to the
    // left of the heading.
    void Desplazar(const float* punto, float vel);
    // State 28: one sideways step; done once a step ends farther from puntoDestino than the owner stood.
    void PasoGirarYAvanzarE();
    // Pausing keeps the state and the ready byte (state 142); a second pause keeps the first.
    void Pausar() override;
    void ReseteaArticulaciones() override { EnderezaCuerpo(); }
    void SetVariacionAndar(int32_t v) override { variacionAndar = uint8_t(v < 0 || v > 6 ? 0 : v); }
    void Reanudar() override;
    void Desactivar() override;
    intptr_t DesactivarMuerto();
    // Back from disabled to rest, started again; fails when not disabled.
    void Reactivar();
    // The body may sink into the diving scenario: the difficulty, or 0 (failed) on the easiest.
    int32_t HundirCuerpo();
    intptr_t TerminaActividad7(const ArgsMotor&) override;
    // Leaves the activity in course: a ladder (3), the window cable (6), a pole (9) or a facade (15);
    // nothing in any other.
    intptr_t SalirActividad(const ArgsMotor&) override;
    // Standing with the back to a wall edge (flag 0x1000000) and moving along the wall (activity 7).
    intptr_t PegarseAPared(const ArgsMotor& a) override; // v[0]: the edge
    void PegarseAPared(AristaPoligono* e);
    intptr_t Actividad7Accion(const ArgsMotor& a) override; // v[0]: the target point
    void Actividad7Accion(const float* objetivo);
    // Edge moves (AristasPeaton.cpp). v[0] the edge, v[1] the side flag, v[2..5] the animations
    // of the way over, the way back, the far side and the near side.
    intptr_t AccionArista(const ArgsMotor& a) override;
    void AccionArista(AristaPoligono* e, uint8_t lado, int32_t ida, int32_t vuelta, int32_t salida, int32_t entrada);
    intptr_t AristaCruzar(const ArgsMotor&) override;
    intptr_t AristaVolver(const ArgsMotor&) override;
    intptr_t AristaSalir(const ArgsMotor&) override;
    void PasoGiroEstado24();
    // One step and turn of a counted edge move; false on its last tick.
    bool PasoGiroContado();
    void PasoEstado26();
    void PasoCuentaEstado25();
    // One unit along the wall chain from puntoPared into pasoMov; false when the chain ends.
    bool PasoPared();
    void EntraPared();
    void PasoEstado130();
    void PasoEstado132();
    void DerribarPuerta();
    // The door a charge runs at holds the runner: the charge goes on into it.
    intptr_t Congelar(const ArgsMotor&) override {
        DerribarPuerta();
        return 0;
    }
    // Puts the owner at a point at once: kind 1 standing, 6 diving at rest, 11 crouched, any other on
    // the floor there or, more than 3 above it, dropped from there (state 133, order state 1).
    // With comprueba the place must be free and fit the kind. False when refused.
    static constexpr uint32_t kPoligonoEnlace = 0x800000;
    bool SetDestino(PoligonoSuelo* p, const float* punto, uint32_t rumbo, int comprueba, int tipo) override;
    // Through the owner's polygon's transfer link at once; 2, or 0 (failed) without a link.
    intptr_t UsarTransferPoligono(const ArgsMotor&) override;
    // A diver placed at a point of its own scenario takes its model there; elsewhere it straightens.
    void PosModeloBuceo(const PoligonoSuelo* p, const float* punto);
    // Off the cable held when the activity (the one before a placement) is 5 or 6.
    void SueltaCable(int32_t enActividad);
    // The placing part of PonerEstadoBicho1En and PonerEstadoBicho11En, without their tests.
    void ColocaEstadoBicho(int32_t codigo, const float* punto, PoligonoSuelo* p, uint32_t rumbo);
    // Water at the surface. The water polygon at a point of a scenario that the owner may swim in,
    // or null.
    PoligonoSuelo* FindPoligonoEn(const float* punto, int32_t escenario) const;
    // v[0] the point, v[1] the scenario; the polygon found, as a word.
    intptr_t FindPoligonoEn(const ArgsMotor& a) override;
    // Starts swimming at the point of a water polygon (moved there when it is another polygon);
    // false (order failed) when the owner may not swim there.
    bool AccionEnPoligono(const float* punto, PoligonoSuelo* p);
    void NadarAqui();
    // Put into the water where the step record points, at rest at the surface.
    void EntrarEnAgua(bool splash);
    intptr_t EntrarEnAgua(const ArgsMotor& a) override {
        EntrarEnAgua(a.v[0] != 0);
        return estado;
    }
    // Out of the water on foot: standing, its idle, the dry polygon filter.
    void SalirDelAgua();
    bool IsTendido() const { return tendido != 0; }
    bool IsGirandoSentado() const { return estadoPeaton == 47 || estadoPeaton == 48; }

    // Physical-state changes.
    intptr_t CambiaEstadoBicho1(const ArgsMotor&) override;
    intptr_t CambiaEstadoBicho11(const ArgsMotor&) override;
    intptr_t PuedeEstadoBicho1(const ArgsMotor&) override { return PuedeEstadoBicho(1); }
    intptr_t PuedeEstadoBicho11(const ArgsMotor&) override { return PuedeEstadoBicho(11); }
    void CambiaEstadoBicho27(int32_t carga);
    // Takes up the load's posture; a swimmer keeps swimming and only notes the load.
    void IniciaTransporte(Bicho* objeto, int32_t modo) override;
    void CambiaEstadoFisico(int32_t codigo, Bicho* objeto);
    void PonEstadoFisico(int32_t codigo);
    // The physical state set at once, without the table's work, and mirrored into the owner's.
    void FijaEstadoFisico(int32_t codigo);
    void PidePostura(int32_t codigo, Bicho* objeto) override { CambiaEstadoFisico(codigo, objeto); }
    void PonPostura(int32_t codigo, Bicho*) override { PonEstadoFisico(codigo); }
    // The walk variation (0 to 6) of a loaded motor; any other value is ignored.
    intptr_t SetPostura(const ArgsMotor& a) override;
    bool PuedeEstadoBicho(int32_t codigo) const;
    bool PuedeEstadoBichoEn(int32_t codigo, const PoligonoSuelo* p) const;
    void PonerEstadoBicho1En(const float* punto, int32_t sector);
    void PonerEstadoBicho11En(const float* punto, int32_t sector);
    // Applies estadoBicho: activity, posture, pose, polygon filter, measures.
    void CambiaEstadoBicho();
    void EntraActividad11();
    // Whether a transition animation was started.
    bool IniciaCambioEstadoBicho(int32_t codigo);
    void PasoEstado139();
    void EnderezaCuerpo();
    // The ground tests of the physical states.
    bool SueloEstricto(const PoligonoSuelo* p) const;
    bool SueloAlambrada(const PoligonoSuelo* p) const;
    bool SueloAgua(const PoligonoSuelo* p) const;

    // Temporary sector.
    uint8_t flagsSectorTemp = 0;
    uint8_t ticksSectorTemp = 0;
    PoligonoSuelo* sectorTemp = nullptr;
    float alturaCorteNormal = 0;
    // The pedestrian state (the base's `estado` is the order state).
    int32_t estadoPeaton = 0;
    int32_t estadoPausa = 0;
    uint8_t comienzaAgachado = 0;
    uint8_t bytesContacto[2] = {};
    Bicho* escala = nullptr;
    Bicho* gancho = nullptr;
    Bicho* objetoUso = nullptr;
    PosMundo posObjeto;
    // 0 bichoBloqueante, 1 bichoEmpuje, 2 the door being passed, 3 the character at the target, 4
    // the character in the way.
    Bicho* bichosMov[5] = {};
    Cable* barra = nullptr;
    AristaPoligono* aristaAccion = nullptr;
    PoligonoSuelo* tramo = nullptr;
    // The edge that ends the leg walk (an edge of tramo; null when the walk goes to the point);
    // saved as its index in tramo plus 1.
    AristaPoligono* aristaTramo = nullptr;
    int32_t indiceAristaTramo = 0;
    PoligonoSuelo* poligonoAterrizaje = nullptr;
    PoligonoSuelo* poligonoMov = nullptr;

    // The movement fields saved as one image (see GrabacionMotorPeaton.cpp).
    uint8_t nuevoPunto = 0, puedeApartarse = 1, listo = 1, numExplosiones = 0;
    uint8_t variacionAndar = 0, tieneSigilo = 0, tieneNadoQuieto = 0, tieneNadoLento = 0, inclinaEnCurvas = 0,
            cargaPuerta = 0;
    int32_t animCaida = -1, animGiro = 0;
    uint32_t torsionPoste = 0;
    int32_t cuentaContactos = 0, numContactos = 0, numContactosB = 0, modoFiltroPoligonos = 0;
    float alturaPropia = 0, alturaPrevia = 0, alturaCaida = 0;
    uint32_t capacidades = 0;
    int32_t framesAnim = 0, tipoObjetoMov = 0;
    float fraccionRetroceso = 0;
    uint8_t llevado = 0, corriendo = 0, desdeReposo = 0, aguaInmediata = 0, tendido = 0, desactivado = 0,
            abortoPendiente = 0, golpeado = 0, golpeadoPrevio = 0, pasoInverso = 0, tomandoCurva = 0, pasadoDestino = 0,
            frenando = 0, giroIniciado = 0, deCabeza = 0, giroEnPoste = 0, marcaSalto[2] = {}, sinTransiciones = 0,
            reaccionHecha = 0, intentoRetroceso = 0, hundiendose = 0, mandos[4] = {}, mandoLatch = 0;
    int32_t direccionFrenada = 0;
    // The owner's physical state as last applied (estadoBicho is the one being applied).
    int32_t estadoFisico = 1;
    int32_t ticksFrenada = 0;
    float vecFrenada[2] = {}; // the unit direction of a braking glide
    float alturaInicioBuceo = 0, distanciaBuceo = 0;
    int32_t estadoBicho = 1, varianteCarga = 0;
    float salto[5] = {}; // jump heights and parabola coefficients
    int32_t tipoTorsion = 0;
    float torsion[10][7] = {};
    int32_t ladoCamino = 0;
    float inclinacionCurva = 0, inclinacionCurvaObjetivo = 0;
    int32_t actividad = 19, postura = 0, modoNado = 0, tipoSalto = 0, tipoPose = 0;
    uint8_t imagenMov[kTamImagenMov] = {}; // the bytes of the image no field owns yet

    PosMundo posicionFinal;
    PasoMotor pasoMov;
    PeticionAnim peticionAnim;

    uint32_t anguloDestino = 0, velAngularMax = 0, velAngular = 0, giroActual = 0, acelAngular = 0, giroBuceoPaso = 0;
    uint32_t velGiroFijo = 0, tickMarca = 0;
    uint32_t giroSentado = 0; // the seated heading's turn away from the seat's own
    float puntoMira[2] = {};
    float puntoDestino[3] = {};
    float velocidadMov[2] = {};
    float velVertical = 0, velMax = 0, velocidad = 0, acel = 0;
    float empujeAcumulado[2] = {}, empuje[2] = {};
    int32_t framesEmpuje = 0;
    float inclinacion = 0, radioCuerpo = 12.0f, desplazamientoCuerpo = 0;
    uint8_t pararEnObjetivo = 0;
    // The wall move: the owner's foot on the wall edge (aristaAccion), the unit direction of the
    // move along it, the inward normal scaled to 0.1, the target's side of the edge line.
    float puntoPared[2] = {}, direccionPared[2] = {}, normalPared[2] = {};
    uint8_t ladoPared = 0;
    // The edge move: its four animations, where the owner stood at the edge (on aristaAccion's
    // polygon), the heading change a tick and the side flag.
    int32_t animIda = 0, animVuelta = 0, animSalida = 0, animEntrada = 0;
    float puntoArista[3] = {};
    uint32_t giroPorTick = 0;
    uint8_t ladoArista = 0;
    // Facade block.
    PosMundo posFachada;
    PoligonoSuelo* sectoresFachada[3] = {};
    DescFachada* fachadas[2] = {};
    PoligonoSuelo* sectorFachadaB = nullptr;
    uint8_t entrarDeCabeza = 0, encaraEscalas = 1;
    float velTrepar = 2.0f;
    // The climb: up (1) or down, go on after mounting from below, the wall's far side has no floor.
    uint8_t encaramarse = 0, seguirSubiendo = 0, topeSinSuelo = 0;
    float alturaTope = 0;
    uint32_t anguloSobreValla = 0;
    // Window, hook and push block.
    Bicho* explosionRecibida = nullptr;
    Bicho* bichoDelante = nullptr; // the walker ahead, cleared every tick
    Bicho* bichosVentana[2] = {};
    Bicho* bichoGancho = nullptr;
    uint8_t esquivarPersonajes = 1;
    int32_t ticksBurbujas = 75;
    float distanciaReposo = 1.0e8f;
    int32_t numEmpujes = 0;
    uint8_t imagenFin[kTamImagenFin] = {}; // as imagenMov, for the later raw blocks
    // Tail.
    Bicho* objetoMovBicho = nullptr;
    Cable* objetoMovCable = nullptr;
    std::vector<PosMundo> puntosAvance; // only x, y, z are saved
    std::vector<PosMundo> puntosCamino;
    Ocupante obstaculoDesvio;
    float posObstaculo[3] = {};
    uint8_t obstaculoPendiente = 0; // a loaded detour obstacle waits to be found again
    uint8_t obstaculoEsBicho = 0;   // ... and it was a character
    LineaAltura* lineaAltura = nullptr;
    // The ready byte kept by a pause, the sidestep's side, the sinking permission.
    uint8_t listoPausa = 0, ladoDesplazar = 0, hundirCuerpo = 0;

    // Under water (BucearPeaton.cpp). The owner carries the overloaded flag of its load.
    bool IsSobrecargado() const;
    // Whether the owner may swim now (activity 16 too when conActividad16).
    bool PuedeNadar(bool conActividad16) const;
    // The water polygon at the firm polygon of (x, y) of a scenario; an occupied point moves to a
    // free place next to its occupant (x, y changed). Null when none.
    PoligonoSuelo* FindPoligonoAccion(float* punto, int32_t escenario);
    // v[0] the point (moved as above), v[1] the scenario; the polygon found, as a word.
    intptr_t FindPoligonoAccion(const ArgsMotor& a) override;
    // The landing of a fall on water: under into the diving scenario from high enough, else at rest
    // at the surface; directo goes straight to the diving idle.
    void CaidaAlAgua(bool directo);
    void EntraBuceoCaida(const float* punto, PoligonoSuelo* p, uint32_t rumbo, float vel);
    void EntraBuceoQuieto(const float* punto, PoligonoSuelo* p, uint32_t rumbo, float vel);
    void EntraEstado30();
    void EntraEstado33();
    void EntraEstado34();
    // Up from a dive at the point of a scenario; nadar starts swimming there on arrival.
    void SubirASuperficie(const float* punto, bool nadar, int32_t escenario);
    void SubirYNadarA(const float* punto, int32_t escenario) { SubirASuperficie(punto, true, escenario); }
    void SubirAqui() override;
    void EmpezarANadarEn(const float* punto, int32_t escenario);
    // Into the diving idle at a point of the diving scenario, at least 20 above its floor.
    void BucearEn(const float* punto, int32_t escenario, float vel);
    void StopGiro();
    // The diving advance kind by speed: 44 above velNadoRapido, else 43.
    void PlayAvanceSegunVelocidad();
    void PasoEstado29();
    void PasoEstado30();
    void PasoEstado31();
    void PasoEstado32();
    // The start of states 31 and 32: an overloaded diver sinks instead (false); else the turn and
    // the step toward puntoDestino.
    bool PasoBuceoHacia();
    // The body pitch eased toward that of velVertical.
    void InclinaBuceo();
    void ColocaSombraBuceo();
    void PasoEstado33();
    void PasoEstado34();
    // The diving steps into pasoMov: gliding, manual steering, toward puntoDestino, and the height
    // above the floor and below the surface with the body pitch.
    void PasoDeslizarBuceo();
    void TerminaPasoBuceo();
    void PasoControlBuceo();
    void PasoHaciaDestinoBuceo();
    void AjustaAlturaBuceo();
    void PasoHundirse();
    // A control may act: false, with an overloaded diver sinking, unless the control is on.
    bool MandoBuceo();
    // The thrust speed in use: backward when the thrust took the backward choice.
    float& VelocidadMandoBuceo();
    void GiroMandoBuceo(bool positivo);
    // The steering bytes of the diving control.
    uint8_t& avanceBuceo() { return mandos[0]; }
    uint8_t& giroBuceo() { return mandos[1]; }
    uint8_t& subidaBuceo() { return mandos[2]; }
    // Where a diver comes up: puntoAccion on poligonoAccion (the saved fourth polygon).
    float puntoAccion[3] = {};
    PoligonoSuelo*& poligonoAccion() { return poligonoMov; }
    int32_t sectorSuperficie = 0;
    float velNadoRapido = 0, velNadoAtras = 0;
    uint8_t pararBuceo = 0, nadarAlLlegar = 0, marcaCaidaAgua = 0;
    // DISTANCIA_CAIDA_SUMERGIRSE, looked up once; below 0 until then.
    static float distanciaCaidaSumergirse;

    // Falls (CaidasPeaton.cpp): a dead body dropping, falling after a jump or a drop, and falling
    // headfirst into water.
    void PasoEstado2();
    // A knock-back: its start takes the push, then the body slides with the push fading as
    // (frames left / frames) cubed.
    void PasoEstado4();
    void PasoEstado5();
    float FraccionEmpuje() const;
    // The push step is valid and free, or only the pusher is in the way.
    bool PasoEmpujeLibre();
    // A dead body in water: drifts with the current, sinks in deep water, comes to rest.
    void PasoEstado8();
    void PasoEstado133();
    void PasoEstado134();
    void PasoEstado135();
    // A fall onto another body: to a free place around it, else its behaviour is told.
    void AterrizaSobreBicho(Bicho* otro);
    // The landing on ground at the step: noise, the hard or soft landing animation, state 137.
    void AterrizaEnSuelo(float altura);
    // State 137 standing: the landing's end, activity 0, the idle request.
    void IniciaEstado137();
    // The soft landing animation already started before touching down.
    uint8_t aterrizajeSuave = 0;
    // The drifting of a dead body: the share of the current it takes, and whether it sinks.
    float corrienteAgua = 0;
    uint8_t aguaProfunda = 0;

    // Placing at once (ColocarPeaton.cpp). The placement of a teleport: through the polygon's
    // transfer link; with comprueba the polygon must be walkable for this motor and the place free.
    // Runs while disabled too; false (order failed) when refused.
    bool SetDestinoB(PoligonoSuelo* p, const float* punto, uint32_t rumbo, int comprueba) override;
    // Walkable for a teleport: a wire fence by the crossing flag alone, any other polygon by its
    // walkable flag; restricted polygons by size.
    bool PuedePisarTeleporte(const PoligonoSuelo* p) const;
    // A push of the given strength against the pusher's heading, taken only in state 1.
    void Empujar(Bicho* empujador, float fuerza);
    // A body on water drifts (state 8), disabled; on land only its model mode is reset.
    void FlotarCuerpo();
    // Keeps the owner's first reference as the explosion that hit it, when there is one.
    void GuardaExplosion();
    // Caught by an explosion: a few frames into its animation the body is thrown (state 7), which
    // flies with gravity and the fading push of a knock-back (PasoDerribo) and ends as state 4 does.
    void PasoEstado6();
    void PasoEstado7();
    void PasoDerribo(bool vuela);
    // The flight step of pasoMov's displacement across the floor polygons: gravity, never below the
    // floor.
    void PasoVuelo();

    // Ladders and climbable walls (EscalasPeaton.cpp). The climbing step -1 stands for 2.0.
    void UsarEscala(Bicho* escala, uint8_t seguir, float paso);
    void CogerMuro(AristaPoligono* arista);
    intptr_t CogerMuro(const ArgsMotor& a) override; // v[0]: the wall edge
    void SubirEscalaDesdeAbajo(Bicho* acceso, float paso);
    // Mounts a ladder from the water or the ground below its fence: the climbing step is kept.
    void SubirEscalaPorValla(Bicho* escala, uint8_t seguir);
    void SubirEscala();
    void BajarEscala();
    void SalirEscala();
    // Args: v[0] the ladder or access, v[1] go on climbing, v[2] the climbing step (an integer).
    intptr_t UsarEscala(const ArgsMotor& a) override;
    intptr_t SubirEscalaDesdeAbajo(const ArgsMotor& a) override;
    // Args: v[0] the ladder, v[1] go on climbing.
    intptr_t SubirEscalaPorValla(const ArgsMotor& a) override;
    intptr_t SubirEscala(const ArgsMotor&) override;
    intptr_t BajarEscala(const ArgsMotor&) override;
    intptr_t SalirEscala(const ArgsMotor&) override;
    // On a ladder or a hook rope that hangs from a window: climbs to the window's height and holds
    // there (states 51 and 71, then done); already there or above it, holds at once. Fails anywhere
    // else.
    intptr_t IrAAlturaVentana(const ArgsMotor&) override;
    // The hook rope's part of IrAAlturaVentana; false when the rope hangs from no window.
    bool IrAVentanaEnCuerda();
    // The ladder behaviour of the ladder in use; null without one.
    ComporEscala* GetComporEscala() const;
    // The mount geometry: standing point in pasoMov and puntoDestino, alturaTope, the first
    // climb's end height and the physical state.
    void PuntosEscala();
    // The common start of a ladder mount: the ladder, step and direction taken, the edge (none for
    // a ladder leading to a window) and the heading to mount with; false when the ladder has no
    // usable edge.
    bool TomaEscala(Bicho* e, uint8_t seguir, float paso, uint32_t& rumbo);
    // The hop over the fence onto a ladder set over one: its target (puntoDestino), heading, per-frame
    // offset and height curve.
    void PreparaSaltoSobreValla();
    // Turns to the ladder before mounting it (state 49).
    void GiraHaciaEscala(uint32_t rumbo);
    // The advance request of a ladder or wall climb up or down; 37 without the ladder animations.
    int32_t AvanceEscala(bool sube) const;
    // Plays a ladder animation, or the wall one when there is no ladder; without all the wall
    // animations it plays nothing and lasts one frame.
    void PlayAnimEscala(NombreAnimPeaton deEscala, NombreAnimPeaton deMuro);
    // The end mark of an entry or exit animation: half its frames (1 for one frame).
    int32_t MarcaAnimEscala(NombreAnimPeaton deEscala, NombreAnimPeaton deMuro) const;
    void PasoEstado49();
    void PasoEstado50();
    void PasoEstado51();
    void PasoEstado53();
    void PasoEstado54();
    void PasoEstado56();
    void PasoEstado58();
    void PasoEstado60();
    // Counts an access mount down; whether it reached half the animation.
    bool PasaMarcaAcceso(NombreAnimPeaton anim);
    // An upper access mount is drawn 22 behind the owner.
    void DibujoTrasAcceso();
    // The mount through an upper access (58): drawn behind the owner, its requests pushed at once.
    void PreparaAccesoDesdeArriba();
    void PasoEstado59();
    void PasoEstado61();
    void PasoEstado62();
    void PasoEstado63();
    // The hop over the fence onto the ladder (57) and its end on the ladder going down.
    void EntraSaltoSobreValla();
    void PasoEstado57();
    void PasoEscalaEntrada();
    // From the ladder's top into its window (64), then inside (65).
    void EntraVentanaDesdeEscala();
    void PasoEstado64();
    void PasoEstado65();
    // The owner at the top or bottom exit with the drawn position kept behind it or there.
    void PreparaSalidaArriba();
    void PreparaSalidaAbajo();
    void PreparaSubidaDesdeAbajo();
    void PreparaEntradaDesdeArriba();
    void EntraEscala();
    void TerminaEntradaDesdeArriba();
    void PasoEscalaFin();
    void SalirEscalaArriba();
    void TerminaEscala();
    // Leaves at the top without an exit point: 22 beyond the top edge.
    void PasoEscala();
    // Forgets the ladder after releasing the occupancy of the direction of the climb.
    void SueltaEscala();
    void QuietoTrasEscala();
    // The stop of the motor in a ladder state; false where the state cannot be left.
    bool ParaEnEscala();
    // Over the top of a wall whose far side has no floor (state 55): the landing is the first
    // walkable polygon the climbing direction meets beyond the wall's top, 12 units in; false
    // when there is none.
    bool PuntoSobreValla(float punto[3], PoligonoSuelo** poligono) const;
    // Where the exit over the fence lands: a ladder's top point on its top polygon, else as above.
    bool LlegadaSobreValla(float punto[3], PoligonoSuelo** poligono) const;
    // The exit's animation frames and the frame of its first point, where the rise ends.
    void FramesSalidaValla(int32_t& frames, int32_t& apoyo) const;
    void SalidaPorValla();
    void PasoEstado55();
    void TerminaSalidaPorValla();
    // The wounded fall from a ladder or rope: states 9 (first animation), 10 (falling) and 11
    // (lying); the ladder's occupancy is released on entry.
    void EntraCaidaHerido();
    void PasoEstado9();
    void PasoEstado10();
    void PasoEstado11();

    // Hops and precipice jumps (SaltosPeaton.cpp). A hop across the edge (flag 0x40000) or a climb
    // onto a raised place from the start point to the landing point; turns first (87) unless facing
    // the edge's normal within a degree, then plays the hop (88) and lands at its end.
    void SaltitoA(AristaPoligono* arista, const float* inicio, const float* llegada);
    // v[0] the edge, v[1] and v[2] the start and landing points; without them the crossing points
    // of the edge at the owner's place.
    intptr_t SaltitoA(const ArgsMotor& a) override;
    void EntraSaltito();
    // One tick of turning toward anguloDestino before a jump: fails the order when the step is
    // refused or blocked; whether the owner now faces it.
    bool GiroAntesDeSaltar();
    void PasoEstado87();
    void PasoEstado88();
    // The end of a hop or a climb onto a raised place (state 88), also when it is cut short: on the
    // landing point, or beside the body standing there.
    void TerminaEncaramarse();
    // Turns the climb on a ladder with a way out at its top or leading to a window (activity 3), or
    // on a hook rope hanging from a window (activity 4), into climbing up; fails elsewhere.
    void Encaramarse();
    intptr_t Encaramarse(const ArgsMotor&) override;
    // Turns to face the drop beyond the edge (129), then jumps down it along a height curve (128)
    // into the water (headfirst, state 135) or onto the ground (state 133).
    void SaltarPrecipicio(AristaPoligono* arista);
    void PasoEstado129();
    void EntraSaltoPrecipicio(const float* llegada, float alturaLlegada, float resto);
    void PasoEstado128();
    // The jump step: desplazamientoSalto along the floor, the height from the curve at the fraction
    // of the frame budget played.
    void PasoSaltoCurva(int32_t presupuesto);
    // The same at a frame given by the caller: the curve at (frame + 1) / presupuesto.
    void PasoSaltoFrame(int32_t frame, int32_t presupuesto);
    // The jump's displacement on the floor: the height of the polygon reached, no curve.
    void PasoSaltoSuelo();
    // desplazamientoSalto from the owner onto the polygon found along it; without one the step
    // stays at the owner.
    void PasoSaltoPlano();
    void PasoSaltoPlano(const float* d);
    // The curve's height at the fraction f into pasoMov and velVertical.
    void AlturaCurvaSalto(float f);
    // A railing or fence to vault: its ends, its height above the floor and whether it may be
    // vaulted from its front (the side of the normal (-dy, dx)) and from its back.
    struct BarandaSalto {
        float inicio[2] = {}, fin[2] = {};
        float altura = 0;
        uint8_t desdeDelante = 1, desdeDetras = 1;
    };
    // Vaults the railing from the owner's place, or from desde (x, y, z) when given: turns first (89)
    // unless facing the jump within a degree, then flies over it (90) and lands beyond, or falls.
    void SaltarBaranda(const BarandaSalto& r, const float* desde = nullptr);
    // v[0] a fence entity: its line, height and the ways it may be crossed.
    intptr_t SaltarBaranda(const ArgsMotor& a) override;
    // Vaults a fence entity (kind 4) from the start point to the target point beyond it.
    void SaltarBarandaDesde(Bicho* valla, const float* desde, const float* destino);
    // From the take-off point (the owner stands there): the curve over the railing at the crossing
    // point, then the turn toward the jump (89) or the jump (90).
    void ArrancaSaltoBaranda(const float* salida, PoligonoSuelo* despegue, const float* cruce, float altura, float jx,
                             float jy);
    void EntraSaltoBaranda();
    void PasoEstado89();
    void PasoEstado90();
    // The curve that peaks w above the take-off and ends 38.3671 below it.
    void CurvaBaranda(float w);
    int32_t FramesBaranda() const;
    // The fall set up after a jump: state 133 or 134.
    void EntraCaidaSalto(int32_t caida);
    void AterrizaBaranda();
    uint8_t ladoBaranda = 0;
    // Headfirst into the water: forward 50 from the point (124), or toward the second point after
    // turning to the target heading (125), headfirst (126, kind not 0) or stepping in (127).
    void DeCabezaSobreBicho(const float* punto, PoligonoSuelo* p, uint32_t rumbo);
    // The same with the point, its polygon and the heading in the argument words.
    intptr_t DeCabezaSobreBicho(const ArgsMotor& a) override;
    // The headfirst dive from a point (a springboard's) along the heading: the jump animation along
    // its curve (122), then the fall into the water (135).
    void TirarseDeCabeza(const float* punto, PoligonoSuelo* p, uint32_t rumbo);
    intptr_t TirarseDeCabeza(const ArgsMotor& a) override; // v[0] point, v[1] polygon, v[2] heading
    void PasoEstado122();
    bool SumergeAEscenario(const float* punto, int32_t escenario, int32_t) override;
    bool EmergeAEscenario(const float* punto, int32_t escenario) override;
    void DeCabezaExt(const float* punto, PoligonoSuelo* p, uint32_t rumbo, const float* segundo, uint32_t rumboDestino,
                     int32_t tipo);
    void PasoEstado123();
    void PasoEstado125();
    // The entry of states 124, 126 and 127, their shared step and the start of swimming at the end.
    void SaltoAlAgua(int32_t e);
    void PasoSaltoAlAgua();
    void TerminaSaltoAlAgua();
    // The frame of the splash (-1 none) and the frames of the jump's moving half.
    int32_t frameChapuzon = 0, limiteSalto = 1;
    // The jump curve: height = alturaSalto + s (s A + B) at the fraction s.
    float& alturaSalto() { return salto[0]; }
    float& curvaSaltoA() { return salto[1]; }
    float& curvaSaltoB() { return salto[2]; }
    float& alturaBaranda() { return salto[3]; }
    float desplazamientoSalto[2] = {};
    int32_t framesSalto = 0;
    // The forced drawing position of a precipice jump and its correction a tick.
    float posGrafica[3] = {};
    float correccionGrafica[2] = {};
    // The hop began crouched.
    uint8_t enTierra = 0;

    // A door or a step off a polygon (PuertasPeaton.cpp).
    void SalirAPoligono(PoligonoSuelo* destino);
    // The run-over pass hands the escape polygon of the door polygon the owner stands on.
    void EntraPoligonoEspecial(void* escape) override { SalirAPoligono(static_cast<PoligonoSuelo*>(escape)); }
    void CruzarPuerta(Bicho* puerta);
    void PasoEstado144();
    void PasoEstado145();
    void PasoEstado146();
    void PasoEstado147();
    void TerminaCruce();
    // The frame at which a door passage moves the owner to the door's target.
    int32_t frameCambioPos = 0;
    // The door being passed, kept as the third object of special moves.
    Bicho*& puertaCruce() { return bichosMov[2]; }

    // Facades (FachadasPeaton.cpp): getting onto one from the ground and settling on it.
    void ResetFachada();
    // The stop of the motor on a facade: at rest on it.
    bool ParaEnFachada();
    void PegarseFachada(DescFachada* f, bool sinAnim);
    // Args: v[0] the facade.
    intptr_t PegarseFachada(const ArgsMotor& a) override;
    intptr_t PegarseFachadaB(const ArgsMotor& a) override;
    // The turn toward the facade (156 with the sticking animation, 157 without).
    void PasoEstado156();
    void PasoEstado157();
    void PasoEstado153();
    void PasoEstado154();
    // The ends of states 153 and 154, also run when a transition is completed at once.
    void EntraEstado149A();
    void EntraEstado149B();
    // The facade becomes the current one: the owner joins its list and its base direction is kept.
    void TomaFachada(DescFachada* f);
    // Hanging still on the facade at the step record's place (state 149, order done).
    void AsientaEnFachada();
    // Getting onto the facade from above at its top element nearest the owner (159, then 155).
    void UsarTransfer(DescFachada* f);
    intptr_t UsarTransfer(const ArgsMotor& a) override;
    void PasoEstado159();
    void PasoEstado155();
    void EntraEstado149C();
    // Out of a window onto the facade it stands in (165, then 166).
    void VentanaAFachada(Bicho* ventana);
    // Args: v[0] the window (the actions' way out of a window onto its facade).
    intptr_t AsomarseVentana(const ArgsMotor& a) override;
    void PasoEstado165();
    void PasoEstado166();
    // Over a fence standing on the facade's top onto the facade: the turn toward the fence (168),
    // the hop (167) and hanging under the fence (its end, also run when completed at once).
    void PegarsePorValla(Bicho* valla);
    // The motor operation of that slot; args: v[0] the fence.
    intptr_t SaltarValla(const ArgsMotor& a) override;
    void PasoEstado168();
    void PasoEstado167();
    void EntraEstado149D();
    // The frame count at which the settling from above ends on a small facade.
    int32_t marcaFinFachada = 0;
    float alturaCorteGuardada = 30.0f;
    // The facade hung on and the one being approached, kept in the saved facade references.
    DescFachada*& fachada() { return fachadas[0]; }
    DescFachada*& fachadaDestino() { return fachadas[1]; }
    DescFachada* fachada() const { return fachadas[0]; }
    DescFachada* fachadaDestino() const { return fachadas[1]; }
    float direccionBase[3] = {};
    uint8_t hayContactoArriba = 0, hayFachadaContigua = 0, exploradoVertical = 0, exploradoHorizontal = 0;

    // Moving across a facade and turning its corners (FachadasMoverPeaton.cpp).
    void MoverEnFachada(const float* meta);
    // Toward the goal, then round the corner at `esquina` onto `destino`; modo set turns it with the
    // corner animation.
    void MoverEnFachadaB(const float* meta, DescFachada* destino, const float* esquina, uint8_t modo);
    // Args: v[0] the goal point; B adds v[1] the facade beyond the corner, v[2] the corner point and
    // v[3] the corner mode.
    intptr_t MoverEnFachada(const ArgsMotor& a) override;
    intptr_t MoverEnFachadaB(const ArgsMotor& a) override;
    // To the top of the facade (taking what waits there) or to its foot (dropping off when the
    // ground allows).
    void SubirFachada();
    void BajarFachada();
    intptr_t CambioFachada(const ArgsMotor&) override;
    intptr_t CambioFachadaB(const ArgsMotor&) override;
    // A corner turn under way goes back to where it began, or ends on the adjoining facade.
    void AnulaEsquinaFachada();
    void CompletaEsquinaFachada();
    intptr_t AnulaEsquinaFachada(const ArgsMotor&) override;
    intptr_t CompletaEsquinaFachada(const ArgsMotor&) override;
    // One tick of a held direction: vertical or along the base, positive or negative.
    void MoverEnFachadaDir(bool vertical, bool positivo);
    // Args: v[0] vertical, v[1] positive.
    intptr_t MoverEnFachadaDir(const ArgsMotor& a) override;
    // The search of the facade's end in the held direction, once per direction.
    void ExploraFachada();
    void GiraEsquina();
    // Ends a corner turn (state 152) from a stop or a let-go: back before half of it, else completed.
    void TerminaEsquina();
    void VuelveInicioEsquina();
    // The switch to fachadaDestino at puntoEsquina, its polygon looked up in s.
    void CompletaCambioEsquina(Sector* s);
    // The sector a corner turn ends in: the owner's when both facades share a scenario.
    Sector* SectorEsquina() const;
    void PasoEstado150();
    void PasoEstado151();
    void PasoEstado152();
    void PasoEstado169();
    void PasoEstado170();
    void PasoEstado171();
    void PasoEstado173();
    // The advance code of a facade move from a to b: 49 up, 50 down, 51 along the base, 52 against.
    int32_t CodigoDireccionFachada(const float* a, const float* b) const;
    // The tick's step toward the goal at the motor's speed into pasoMov (the vertical part in
    // velVertical).
    void PasoHaciaFachada(const float* meta);
    // Whether the step in pasoMov reaches or passes the goal from the owner's place.
    bool LlegaEnFachada(const float* meta) const;
    // The facade's end state: hanging still (149), order done.
    void FinMovimientoFachada();
    // The floor under the owner in the facade's scenario is walkable and not water.
    bool SueloParaSoltarse() const;
    // The sector of the current facade's scenario; the owner's when it has none.
    Sector* SectorFachada() const;
    // The contact at the top of the facade (14.103); the drop off its foot.
    void ActuaContactoArriba();
    void SueltaDeFachada();
    // The owner leaves the current facade's list; no facade is current.
    void QuitaDeFachada();
    // The current facade becomes f, the owner moving from the old one's list to f's.
    void CambiaAFachada(DescFachada* f);
    // Leaving the facade (FachadasSalirPeaton.cpp): 0 for a drop or a dive, 1 otherwise.
    intptr_t SalirFachada(const ArgsMotor&) override;
    // Ground within 80 straight out from the facade, else along it either way.
    bool BuscaSalidaSuelo(float velInicial);
    void PasoEstado138();
    // The landing of a fall from a facade.
    void AterrizaDesdeFachada();
    // Standing at rest on the ground after leaving a facade (141, order done).
    void DePieTrasFachada();
    int32_t faseCaida = 0;
    uint8_t animCaidaPuesta = 0;
    // Through a window of the facade (VentanasPeaton.cpp): 160, then 161 standing or falling inside.
    void VentanaDesdeFachada(Bicho* ventana);
    intptr_t VentanaDesdeFachada(const ArgsMotor& a) override;
    void PasoEstado160();
    void PasoEstado161();
    // The second half of squeezing through a window: placed at its landing point, then `siguiente`.
    void PasaVentanaT2(int32_t siguiente);
    // Climbing out over the top of the facade (163) or onto the fence at its top (162).
    intptr_t VallaDesdeFachada(const ArgsMotor& a) override;
    void SalirFachadaPorArriba();
    intptr_t SalirFachadaPorArriba(const ArgsMotor&) override;
    void EntraSalidaArriba(bool valla, bool forzarDibujo);
    void PasoEstado162();
    void PasoEstado163();
    // The end of 162 and 163, also run when the transition is completed at once.
    void TerminaSalidaArriba();
    // The owner onto the first walkable floor `distancia` ahead along its heading; nowhere when the
    // way there leaves the floor.
    void ColocaSalidaArriba(float distancia);
    uint8_t salidaColocada = 0;
    // From the facade onto a cable (CablesPeaton.cpp): 164, then hanging on it (108).
    void CableDesdeFachada(Cable* c);
    intptr_t CableDesdeFachada(const ArgsMotor& a) override;
    void EntraCableDesdeFachada(Cable* c);
    void PasoEstado164();
    // Wounded or killed on a facade: the fall of state 3.
    void EntraEstado3();
    void PasoEstado3();
    int32_t faseCaidaHerido = 0;
    uint8_t animHeridoPuesta = 0;
    float puntoProyectado[3] = {}, puntoEsquina[3] = {}, pivoteEsquina[3] = {};
    uint32_t pasoAnguloEsquina = 0, pasoOrbitaEsquina = 0, anguloEsquina = 0, anguloOrbitaEsquina = 0,
             anguloInicioEsquina = 0;
    int32_t framesEsquina = 0, tipoContacto = 0;
    const void* objetoContacto = nullptr;
    // The contact's element on the current facade plus 1 (0 none), saved for the contact and
    // resolved once the game is loaded.
    int32_t elementoContacto = 0;
    int32_t IndiceElementoContacto() const;
    uint8_t esquinaGirable = 0, puedeSoltarse = 0, dirVertical = 0, dirPositiva = 0, dirExplorada = 0;
    // Where a corner turn began (position and floor polygon).
    PosMundo& inicioEsquina() { return posFachada; }

    // Cables (CablesPeaton.cpp): taking hold from the ground, moving hand over hand, joined cables,
    // letting go, and hanging beside a window (activity 6).
    void ColgarseDesdeAcceso(Bicho* acceso);
    void ColgarseDeCable(Cable* c);
    intptr_t ColgarseDesdeAcceso(const ArgsMotor& a) override;
    intptr_t ColgarseDeCable(const ArgsMotor& a) override;
    // Toward the cable end on the point's side and on over joined cables (A), or to the point's
    // projection (B).
    void MoverEnBarra(const float* punto, bool aPunto);
    intptr_t MoverEnBarraA(const ArgsMotor& a) override;
    intptr_t MoverEnBarraB(const ArgsMotor& a) override;
    void SoltarBarra();
    intptr_t SoltarBarra(const ArgsMotor&) override;
    void BarraAVentana(Bicho* ventana);
    intptr_t BarraAVentana(const ArgsMotor& a) override;
    void SalirActividad6();
    intptr_t SalirActividad6(const ArgsMotor&) override;
    intptr_t Actividad6Accion(const ArgsMotor& a) override;
    intptr_t IsEnBarra(const ArgsMotor&) override;
    intptr_t IsEnActividad6(const ArgsMotor&) override;
    // The first checks of a cable or pole operation: false when disabled; clears the pending
    // abort and completes the current transition.
    bool EmpiezaOperacion();
    // The hanging height of the cable in use at (x, y), the body alturaPropia below it.
    float AlturaCableEn(const float* punto) const;
    // The owner projected on the chord into pasoMov, lowered by the pole top's relative height.
    void ProyectaEnCable();
    // One step of 2 along the cable toward the end faced.
    void PasoEnCable();
    // Onto the cable joined at the end faced; false without one.
    bool PasaACableContiguo();
    // A landing 80 to the left, right, front or back of the cable; false when none.
    bool BuscaAterrizajeCable();
    // The first of the probes (offsets from the owner) that reaches walkable ground the owner may
    // cross: puntoAterrizaje and the offset a tick of the drop starting at velInicial.
    bool BuscaAterrizajeEn(const float (*direcciones)[2], int32_t n, float velInicial);
    // The jump down to puntoAterrizaje (state 136).
    void SaltaAlAterrizaje();
    // A walk from the owner to the point that ends on a walkable polygon the owner may cross.
    bool RayoTransitable(const float* hasta, float* punto, PoligonoSuelo** poligono) const;
    // One tick of a drop: the offset a tick and the vertical speed with gravity.
    void PasoCaida();
    // The chord heading of the cable in use, plus a half turn when facing its first node.
    uint32_t RumboCable() const;
    // Faces the first node when the owner is strictly nearer the last one (3D).
    uint8_t SentidoHaciaInicio(const Cable* c) const;
    void ColgarseA(Cable* c, uint32_t rumbo);
    void Cuelga();
    // Hanging still on the cable, order done.
    void ParaEnBarra(bool conAnim);
    void TerminaGiroEnBarra();
    void PasoEstado95();
    void PasoEstado96();
    void PasoEstado97();
    void PasoEstado98();
    void PasoGiroBarra();
    void PasoEstado106();
    void PasoEstado109();
    void TerminaColgadoVentana();
    // At the step, hanging beside the window (108), or falling wounded when disabled.
    void CuelgaJuntoVentana();
    // The let-go's landing point and polygon.
    PosMundo puntoAterrizaje;
    // 1 facing (and moving toward) the cable's first node.
    uint8_t sentidoBarra = 0;

    // Poles (PostesPeaton.cpp).
    void CogerPoste(Bicho* p, bool aCable);
    intptr_t CogerPoste(const ArgsMotor& a) override;
    intptr_t SubirPoste(const ArgsMotor& a) override;
    intptr_t BajarPoste(const ArgsMotor&) override;
    intptr_t SoltarPoste(const ArgsMotor&) override;
    intptr_t PosteAccion(const ArgsMotor&) override;
    intptr_t SalirPoste(const ArgsMotor&) override;
    void BarraAPoste(Bicho* p);
    intptr_t BarraAPoste(const ArgsMotor& a) override;
    void SubirACableDesdeAcceso(Bicho* acceso);
    intptr_t SubirACableDesdeAcceso(const ArgsMotor& a) override;
    void SubirPoste(bool aCable);
    void BajarPoste();
    void SoltarPoste();
    void PosteAccion();
    void SalirPoste();
    // The relative height of the pull-up at the pole's top.
    float AlturaSalPalo() const;
    // The end height of the climb in puntoDestino.
    void AlturaSubidaPoste();
    void PonOclusorPoste();
    void QuitaOclusorPoste();
    void EmpiezaSubidaPoste(int32_t siguiente);
    void EntraEstado85();
    // Faces along the cable at the top; haciaLejos faces the farther end.
    void EncaraCableArriba(bool haciaLejos);
    void PasoEstado80();
    void PasoEstado81();
    void PasoEstado83();
    void TerminaEstado83();
    void PasoEstado84();
    void PasoEstado93();
    void PasoEstado94();
    void TerminaEstado94();
    void PasoEstado105();
    void TerminaEstado105();
    // Drops off a pole or a cable beside a window: the plain fall of state 133.
    void CaeDesdeAgarre();
    // The pole in use, kept as the object in use.
    Bicho*& poste() { return objetoUso; }
    uint8_t haciaCable = 0, oclusorPuesto = 0;
    float posInicioPoste[3] = {}, posPoste[3] = {};

    // Falls off poles, cables and springboards (CaidasColgadoPeaton.cpp).
    void EntraCaidaHeridoColgado(int32_t e);
    void PasoCaidaHeridoEspera();
    void PasoCaidaHeridoBaja();
    void PasoCaidaHeridoFin();
    void SaltarDeTrampolin(Bicho* trampolin);
    intptr_t SaltarDeTrampolin(const ArgsMotor& a) override;
    void TropezarCable();
    intptr_t TropezarCable(const ArgsMotor&) override;
    void EntraCaidaDeCabezaBarra();
    void PasoEstado91();
    void PasoEstado103();
    void PasoEstado104();
    void PasoEstado136();
    void PasoEstado180();
    // The parachute (ParacaidasPeaton.cpp): 500 above the point, sinking 5.5 a tick (state 177).
    void DescenderEnParacaidas(const float* punto, PoligonoSuelo* p) override;
    void CalculaDescenso() override;
    void PasoEstado177();
    // A fall that found another body in the way: the behaviour is told (event 5, template 10).
    void AvisaCaidaSobreBicho();

    // Direct steering (DireccionPeaton.cpp): on foot (172, its end and braking glide 176).
    void MoverEnDireccion(uint32_t rumbo, float vel, uint8_t correr) override;
    void PasoEstado172();
    void PasoEstado176();
    void MoverEnDireccionBarra(uint32_t rumbo, float vel, uint8_t correr);
    // The start of the steering in state e: the free animation stopped, the order taken.
    void ArrancaDireccion(int32_t e, uint32_t rumbo, float vel, uint8_t correr);
    void PasoEstado174();
    void PasoEstado175();
    // The quick turn toward anguloDestino into pasoMov's heading.
    void GiroRapido();
    // The steering step along the owner's heading into pasoMov; false when there is no way on.
    bool PasoDireccion();
    // The segment test of a step from the owner (radius 10): the point reached on an edge moved
    // inside; false when neither passes.
    bool AjustaPasoSegmento();
    uint8_t ordenDireccion = 0, giroArranque = 0, enTransferPoligono = 0;
    // The walk out to a second point and back facing it (178, 179; activity 18).
    void IniciaEstado43(const PosMundo& primero, const PosMundo& segundo);
    void TerminaEstado43();
    intptr_t IniciaEstado43(const ArgsMotor& a) override;
    intptr_t TerminaEstado43(const ArgsMotor&) override {
        TerminaEstado43();
        return estado;
    }
    void PasoEstado178();
    void PasoEstado179();
    // The walking step toward a target: 0 a step taken, 1 arrived, 2 stopped by a failed test.
    int32_t PasoEstado43Hacia(const float* objetivo, bool atras);
    float punto2[3] = {};
    PoligonoSuelo* poligonoPunto2 = nullptr;

    // The hook rope (GanchoPeaton.cpp): taking hold at its foot, from the top or over a fence,
    // climbing, hanging still, getting off at either end or into a window, letting go, and leaving
    // a window onto a rope outside it.
    void CogerGancho(Bicho* g, bool seguir);
    intptr_t CogerGancho(const ArgsMotor& a) override;
    void SubirGancho();
    void BajarGancho();
    // The rope's part of Encaramarse: climbing (70) or hanging still (72) turned into climbing up to
    // the top (71).
    void EncaramarseCuerda();
    void SalirGancho();
    intptr_t SubirGancho(const ArgsMotor&) override;
    intptr_t BajarGancho(const ArgsMotor&) override;
    intptr_t SalirGancho(const ArgsMotor&) override;
    void VentanaAccionE(Bicho* ventana);
    intptr_t VentanaAccionE(const ArgsMotor& a) override;
    // The record of the hook held; null without one.
    RegistroGancho* RegistroCuerda() const;
    // The rope point and the climb's targets from the hook record.
    void PreparaCuerda(bool desdePie);
    // The foot target of a descent.
    float PieCuerda() const;
    // Off the rope: no hook and the normal cut height back.
    void SueltaGancho();
    // Hanging still on the rope, one climber moved from the counter given (may be null).
    void EntraEstado72(int32_t* desde = nullptr);
    // The ends of the transitional rope states; alInstante completes them at once.
    void TerminaEstado67(bool alInstante);
    void TerminaEstado68();
    void TerminaEstado69(bool alInstante);
    void TerminaEstado77();
    void TerminaEstado78();
    void TerminaEstado79();
    void PasoEstado66();
    void PasoEstado67();
    void PasoEstado68();
    void PasoEstado69();
    void PasoEstado70();
    void PasoEstado71();
    void PasoEstado73();
    void PasoEstado74();
    void PasoEstado75();
    void PasoEstado76();
    void PasoEstado77();
    void PasoEstado78();
    void PasoEstado79();
    // The vertical climbing step at velTrepar, up when encaramarse; false when refused or blocked.
    bool PasoTrepar();
    uint8_t salidaVentana = 0;
    int32_t framesPunto = 0, framesTranscurridos = 0;
    float desplazamientoMonta[2] = {};

    // Windows (VentanasPeaton.cpp): through to the window's partner, out with or without a run-up,
    // squeezing in, out to a ladder.
    bool LimpiaAbortoPendiente() override;
    void UsarVentana(Bicho* ventana);
    void SaltarPorVentana(Bicho* ventana);
    void VentanaAccionA(Bicho* ventana);
    // Out onto the window's gutter cable (B) or its cable (C).
    void VentanaAccionB(Bicho* ventana);
    void VentanaAccionC(Bicho* ventana);
    // Placed at the window's exit toward its cable and into state e, order running.
    void SalidaHaciaCable(const PosMundo& p, uint32_t rumbo, int32_t e);
    void VentanaAccionD(Bicho* ventana);
    void VentanaAccionF(Bicho* ventana);
    intptr_t UsarVentana(const ArgsMotor& a) override;
    intptr_t SaltarPorVentana(const ArgsMotor& a) override;
    intptr_t VentanaAccionA(const ArgsMotor& a) override;
    intptr_t VentanaAccionB(const ArgsMotor& a) override;
    intptr_t VentanaAccionC(const ArgsMotor& a) override;
    intptr_t VentanaAccionD(const ArgsMotor& a) override;
    intptr_t VentanaAccionF(const ArgsMotor& a) override;
    // The forward distance a tick of a window jump from the window point to the landing, with the
    // jump lasting framesAnim.
    void VelocidadSaltoVentana(const float* desde, const float* aterrizaje);
    // The jump from the window of a clone (state 21).
    void EntraSaltoVentana();
    void EntraEstado115();
    void EntraEstado119();
    // One tick of a window jump's flight; true once the progress reached framesAnim.
    bool VueloSaltoVentana(bool propia, const PosMundo& aterrizaje);
    // Lands on the step's floor within 3, else falls (133); modo is how the landing ends.
    void PruebaAterrizajeVentana(int32_t modo);
    void SonidoAterrizajeVentana();
    // The owner placed at a point of a window, referring to it.
    void ColocaEnVentana(const float* punto, PoligonoSuelo* p, uint32_t rumbo);
    void PasoEstado21();
    void PasoEstado22();
    void PasoEstado110();
    void PasoEstado111();
    void PasoEstado112();
    void PasoEstado113();
    void PasoEstado114();
    // From the gutter onto the cable in use, at the step's projection on its chord (end of 112).
    void ColgarDesdeCanalon();
    void PasoEstado115();
    void PasoEstado116();
    void PasoEstado117();
    void PasoEstado118();
    void PasoEstado119();
    void PasoEstado120();
    void PasoEstado121();
    uint8_t ventanaAlLado = 0, ventanaAEscala = 0, saltoLargo = 0;
    float avanceSaltoVentana = 0, progresoSalto = 0;

private:
    // The two-way walk of the images' fields.
    void RecorreImagenMov(bool empaqueta);
    void RecorreImagenFin(bool empaqueta);
    int SerializaPropio(int grabar, StreamGrabacion* s);
    void LiberaPropio();
    void PasoEmpuje();
    // The free fraction with the characters from the grid (when it may) or from the world's list.
    float FraccionLibreEn(const float* origen, const float* v, bool rejilla) const;
};
