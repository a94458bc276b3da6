// The entity: every thing of a mission that the game logic can touch. It holds its position, side,
// type, life, flags and links to other entities as plain fields that the game's code reads every
// tick, and owns the parts that drive it (behaviour, motor, senses, animators, volumes...).
#pragma once

#include "Juego/Animacion/FiltroModelo3d.h"
#include "Juego/Bichos/Referenciable.h"
#include "utils/ListaEnlazada.h"

#include <cstddef>
#include <cstdint>

class Accion;
class Animador;
class ApuntadoVertical;
class Cable;
class Compor;
class ContadoresBicho;
class ContenidoBicho;
class CuadriculaMochila;
class DatosEspecificos;
class DescFachada;
class Dummy;
class Esfera;
class EstadoInterfazUnidad;
class EstadoLogico;
class Habitaculo;
class InteraccionBicho;
class MiembroVistaCompartida;
class InstanciaModelo;
class Motor;
class NodoMsb;
class Oido;
class Olfato;
class Personaje;
class PoligonoSuelo;
class RemolqueBicho;
class RepresentacionObjeto;
class Vigilancia;
class StreamGrabacion;
class TramoRed;
class Transfer;
class Vista;
class VolColision;
struct DimCuad;
struct PuntoCamino;
struct PuntoManejo;
struct ReferenciaBicho;
struct TipoAproximacion;

// The weapon grid table's alternative animation of an animation name, and back; null when none.
const char* FindAnimacionAlternativa(const char* animacion);
const char* FindAnimacionDeAlternativa(const char* alternativa);

// Sides.
enum : int32_t { BANDO_ALIADO = 0, BANDO_ALEMAN = 1, BANDO_NEUTRAL = 2 };

// A position with its floor polygon, as the entity remembers it.
struct PosGuardada {
    float pos[3] = {};
    PoligonoSuelo* poligono = nullptr;
};

class Bicho : public Referenciable {
public:
    // Lists empty, flag words 0, not loaded; every other field at its Reset value.
    Bicho();
    // An unloaded entity with a token, for code and tests that only need a named entity.
    explicit Bicho(const char* token) : Bicho() { SetNombreToken(token); }
    // Releases when loaded, gives back the list nodes, and leaves no other entity of the world (nor
    // the squad registry) holding a plain link to this one, when it is registered with the world.
    // The world takes an entity out of its list before destroying it, so the list holds only live
    // entities.
    ~Bicho() override;

    // Passes the event to the behaviour's Mensaje; nothing without a behaviour.
    void NotifyEvento(int32_t evento, intptr_t parametro) override;

    // Every field to its Reset value; the words the constructor sets are left alone.
    void Reset();
    // Frees every owned part, nulling each; the dummy stays with the world.
    void Release();
    void ReleaseSiCargado();
    // An entity without a description: token (at most 31 characters, null for none), side name,
    // help text id (its first four characters) and approach record, taken over when its first word
    // is non-zero. 0 on success; 1 for a refused side name or a failed allocation.
    int Init(const char* token, const char* nombreBando, const char* textoAyuda, TipoAproximacion* aproximacion);

    // From a description node, key by key; with a model entity its scenario and position are
    // taken instead of POS. 0 on success; 1 with the entity released and unloaded, after a message
    // on stderr naming the entity and the key.
    int Load(NodoMsb* nodo, Bicho* modelo = nullptr);
    // The floor polygon under the position: 1 when the position lay on one (or there is no sector
    // to look in), 0 when the nearest or the sector's first polygon had to be taken.
    int FindPoligonoSuelo();
    // The per-key readers; each takes the key's value node (null when the key is absent) and
    // gives 0 on success.
    int LoadVista(const NodoMsb* v);
    int LoadMotor(const NodoMsb* v);
    int LoadVolColision(const NodoMsb* v);
    int LoadComportamiento(const NodoMsb* v);
    int LoadAnimador(const NodoMsb* v);
    int LoadZonaSeleccion(const NodoMsb* v);
    int LoadAcciones(const NodoMsb* v);
    int LoadMiCuadricula(const NodoMsb* v);
    int LoadPuntoManejo(const NodoMsb* v);
    int LoadUsaHab(const NodoMsb* v);
    int LoadDummy(const NodoMsb* v);
    int LoadEstadoLogico(const NodoMsb* v);
    int LoadHabitaculo(const NodoMsb* v);
    int LoadRemolque(const NodoMsb* v);
    int LoadOido(const NodoMsb* v);
    int LoadOlfato(const NodoMsb* v);
    void LoadColorPunto(const NodoMsb* v);
    // 1 when a side lies outside 0..the largest grid side (its line names the key).
    int LoadBichoEnCuad(const NodoMsb* v);
    void LoadPuedeConducir(const NodoMsb* v);
    int LoadSiluetaBitmap(const NodoMsb* v);
    // True when ANIM_CREAR_CUADRICULA named a weapon row and its contents and grid were made.
    bool LoadCuadriculaArma(const NodoMsb* nodo);
    // BICHOS: the world reads each element as an entity held by this one (seated, in the backpack
    // or in the contents); non-zero when one of them fails.
    int CargaBichosAnidados(const NodoMsb* lista);

    // Once per logic tick; allocates nothing.
    void Actualiza();
    // Once after the mission's entities exist, or after creation during play.
    void Activa();
    // After a saved game was restored.
    void PostCargaPartida();
    // Placement: position, polygon and scenario; the animator follows.
    void SetPosicion(int32_t escenarioNuevo, const float (&p)[3], PoligonoSuelo* pol);
    // Moves without walking; drops a door, window or ladder in use. False when a motor has no
    // polygon to go to.
    bool Teleporta(const float (&p)[3], uint32_t anguloNuevo, int32_t escenarioNuevo, PoligonoSuelo* pol, int flag);
    // The passage in use: acceso, else ventana, puerta, escala, accesoEscala.
    Bicho* GetAccesoEnUso() const;
    // Each stops the flash and stores the link.
    void SetContenedor(Bicho* b);
    void SetRemolcador(Bicho* b);
    void SetDentroDe(Bicho* b);
    // Contents operations: the list, the behaviour's weight and the item's events in step.
    // Each needs the holder's contents (and the receiver's); 1 when missing or refused.
    // With a grid, an item without flagsControl 0x4 is placed at the cell when x is -1, else at
    // (x, y); with neither, at the grid's first free place.
    int AddContenido(Bicho* objeto, int32_t celda = -1, int32_t x = -1, int32_t y = -1);
    int RemoveContenido(Bicho* objeto);
    int DropContenidoEn(Bicho* objeto, const float (&p)[3], PoligonoSuelo* pol, int32_t esc);
    // At a free spot beside the holder (land or shallow water), else at the holder's own place.
    int DropContenido(Bicho* objeto);
    // The drop, then the item is hidden.
    int DropContenidoOculto(Bicho* objeto);
    int DropContenidoEnOculto(Bicho* objeto, const float (&p)[3], PoligonoSuelo* pol, int32_t esc);
    // The receiver's grid places the item at (x, y) with the flags; x -1: at its first free place.
    int TransfiereContenido(Bicho* objeto, Bicho* receptor, int32_t x = -1, int32_t y = -1, uint32_t flags = 0);
    // Only when the receiver's grid has a place for the item; whether it was moved.
    bool TransfiereSiCabe(Bicho* objeto, Bicho* receptor);
    // Every visible held item that finds a place in the receiver's grid, first item first.
    void TransfiereContenidos(Bicho* receptor);
    int MueveEnCuadricula(Bicho* objeto, int32_t x, int32_t y, uint32_t flags);
    // 1 when the grid or an equal held item can take the item in.
    int CanCoger(const Bicho* objeto) const;
    Bicho* FindContenidoTipo(uint32_t t) const;
    bool HasContenidoTipo(uint32_t t) const;
    int32_t CountContenidoTipo(uint32_t t) const;
    int32_t GetNumContenidos() const;
    // The held item the given one merges with; none when none.
    Bicho* FindContenidoIgual(const Bicho* objeto) const;
    // Merges the item with its equal; the entity merged away, or none.
    Bicho* JuntaContenido(Bicho* objeto);
    // The object in use and its word; a door and its paired door hear the use start and end.
    void SetObjetoEnUso(Bicho* b, uint32_t valor);
    void ClearObjetoEnUso();
    Bicho* GetObjetoEnUso(uint32_t* valor = nullptr) const;
    // The first word of the reference pair (the second is cleared); nothing without the pair.
    void SetReferencia1(Bicho* b);
    Bicho* GetReferencia1() const;
    // Heads for the target (a window or door by its reference point); an ally tells the target.
    // False when the motor did not take the destination.
    bool AcercaA(Bicho* objetivo);
    // Whether the entity may get out of where it stands or sits.
    bool CanSalir() const;
    bool IsEnEscala() const { return tipoMotor == 2 || tipoMotor == 14 || tipoMotor == 15; }
    uint32_t GetColorPunto() const;
    // Another entity of the scenario within the handling radius, with nothing in between.
    bool TestContacto(const Bicho* otro) const;
    // The distance part of the contact test: the two bodies within the handling radius, in one
    // scenario, whatever lies between them.
    bool AlAlcanceDeManejo(const Bicho* otro) const;
    // Approach distances 1 to 8 of the character parameters, by type; -1 when none.
    float GetDistanciaAprox(int n) const;
    float GetDistanciaAprox1() const { return GetDistanciaAprox(1); }
    float GetDistanciaAprox2() const { return GetDistanciaAprox(2); }
    float GetDistanciaAprox3() const { return GetDistanciaAprox(3); }
    float GetDistanciaAprox4() const { return GetDistanciaAprox(4); }
    float GetDistanciaAprox5() const { return GetDistanciaAprox(5); }
    float GetDistanciaAprox6() const { return GetDistanciaAprox(6); }
    float GetDistanciaAprox7() const { return GetDistanciaAprox(7); }
    float GetDistanciaAprox8() const { return GetDistanciaAprox(8); }
    float GetDistanciaAproxAliado() const;
    float GetAlturaCaida() const;
    // Whether "quien" may take this item out of its container.
    bool PuedeCogerse(const Bicho* quien) const;
    // The squad's snipers show "fusil" exactly while they hold a sniper rifle.
    void ReglaFusil();
    // visibleDeseado, and visible when allowed; applied to the animator.
    void SetVisible(bool v);
    void ClearFlashGrafico();
    // Highlight (flagsFlash): setting the first bit queues the entity on the world's flash list.
    // NUNCA_FLASHEABLE (0x100) keeps every bit off.
    void SetFlash(uint32_t bits);
    void ClearFlash(uint32_t bits) { flagsFlash &= ~bits; }
    void SetFlashTemporal();
    void SetFlashSeleccion();
    void SetFlashFijo();
    void SetColorFlash(uint8_t r, uint8_t g, uint8_t b);
    // What the graphic parts are told to show: a mode (0 off) and a colour.
    void SetFlashGrafico(uint32_t modo);
    void SetColorFlashGrafico(uint8_t r, uint8_t g, uint8_t b);
    // One flash step of every graphic part; whether any still shows one.
    bool StepFlashGraficos();
    // The per-frame highlight step; true while a highlight is shown.
    bool StepFlash();
    // Whether the game screen's highlight mode marks this entity (or its host's occupants).
    bool TestResaltar();
    bool IsSeleccionableTipo() const;
    void SetVisiblePermitido(bool v);
    void AplicaVisibilidad();
    void UpdateIluminacion();
    void UpdateZonaSeleccion();
    void CreaSiluetaZona();
    // The selection zone's setters; none changes a zone fixed by flagsZona 0x8. A new zone stands at
    // the old one's point. SetZonaSeleccionDescr reads a Poly3d from the vertex text and the height:
    // 1, with no zone, when the text does not parse or is too long (the old zone is gone).
    void SetZonaSeleccionMedidas(float radio, float altura);
    void SetZonaSeleccionCharco(int32_t radio);
    int SetZonaSeleccionDescr(float altura, const char* vertices);
    // A line zone from the entity to the far point in the entity's scenario.
    void SetZonaSeleccionPoligono(const float (&extremo)[3]);
    // Prepares the highlight of every graphic part; without animators, a silhouette from the zone.
    void UpdateFlash();
    // The door or passage among the floor polygon's occupants, in the entity's scenario, whose
    // volume holds the entity's position; null when none.
    Bicho* FindPuertaCerca() const;
    // Whether the floor polygon lies in the mission's map zone of that number.
    bool IsEnZonaMapa(uint32_t zona) const;
    // A new approach record of the named kind; 1 (the old record kept) for an unknown name.
    int SetPuntoManejo(const char* nombre);
    void SetMotorFlag(int32_t valor);
    // Whether the vision sees the entity, or the handling point; false without a vision.
    bool IsViendo(const Bicho* b) const;
    bool IsViendo2(const PuntoManejo* p) const;
    // In a network game an ally shows only while flagsEstado has 0x4.
    void UpdateResaltado();
    // Places the animator when visible; false when nothing was placed.
    bool UpdatePosGrafico();
    // The world's per-frame step of a listed entity; whether a highlight is shown.
    bool UpdateVisibilidad();
    // Placement with the scenario of the polygon; an allied entity marks a new scenario visited.
    void SetPosicionPoligono(const float (&p)[3], PoligonoSuelo* pol, uint32_t anguloNuevo);
    void SetPortadorPasajero(Bicho* b) { portador = b; }
    // Position, angle and scenario as one 20-byte record.
    struct PosAngulo {
        float pos[3] = {};
        uint32_t angulo = 0;
        int32_t escenario = 0;
    };
    int32_t GetPosAngulo(PosAngulo& r) const; // 20
    // Teleports to the record on the polygon under it; nothing without the scenario's sector.
    void SetPosAngulo(const PosAngulo& r);
    bool HasMovido() const;
    void SetPosicionesGuardadas(const PosGuardada& a, const PosGuardada& b);
    // The first remembered position with a polygon, else the second.
    PosGuardada GetPosicionGuardada() const;
    // Both, and the scenario of the first with a polygon (-1 when neither has one).
    int32_t GetPosicionesGuardadas(PosGuardada& a, PosGuardada& b) const;
    int32_t GetEscenarioGuardado() const;
    // A free spot for this entity beside the other, on land or shallow water.
    bool FindPosicionCerca(Bicho* otro, PoligonoSuelo** pol, float (&p)[3]);
    void SetReferencia2(PoligonoSuelo* p);
    // The world's current search mark.
    void SetMarcaBusqueda();
    bool IsMarcaBusqueda() const;
    // The dummy in (1) or out of (0) the world's selectable dummies, with its flag.
    void SetDummyEnLista(int en);
    // The graphic's place, heading and scenario, its scene object moved with them.
    static void ColocaRepresentacion(RepresentacionObjeto* r, const float p[3], uint32_t angulo, int32_t escenario);
    // Passages in use (PasosBicho.cpp): each setter wants the right type and a type data record
    // (1 and nothing changed otherwise); a set flag marks the dummy as showing the passage, every
    // clear unmarks it.
    int SetVentana(Bicho* v, int flag);
    int SetPuerta(Bicho* p, int flag);
    int SetEscala(Bicho* e, int flag);
    int SetAccesoEscala(Bicho* a, int flag);
    int SetAcceso(Bicho* a, int flag);
    void ClearVentana();
    void ClearPuerta();
    void ClearEscala();
    void ClearAccesoEscala();
    void ClearAcceso();
    // Where a passage is used from: point and polygon, scenario and angle, by the passage's type.
    struct PosPaso {
        PosGuardada punto;
        int32_t escenario = 0;
        uint32_t angulo = 0;
    };
    // False (zeros) without a passage or its record.
    static bool GetDatosPaso(const Bicho* paso, PosPaso& r);
    // The getters read the passage of their kind in use (zeros without it).
    PosGuardada GetPosVentana() const;
    PosPaso GetPosVentanaDatos() const;
    int32_t GetValorVentana() const;
    uint32_t GetValorVentana2() const;
    // The facing at the window (else door) in use: its best angle plus three quarter turns.
    uint32_t GetValorVentanaParam() const;
    PosPaso GetPosPuerta() const;
    PosGuardada GetPuntoPuerta() const;
    int32_t GetValorPuerta() const;
    uint32_t GetValorPuerta2() const;
    PosPaso GetPosEscala() const;
    PosGuardada GetPuntoEscala() const;
    uint32_t GetValorEscala() const;
    int32_t GetEscenarioEscala() const;
    PosPaso GetPosAccesoEscala() const;
    PosGuardada GetPuntoAccesoEscala() const;
    uint32_t GetValorAccesoEscala() const;
    int32_t GetEscenarioAccesoEscala() const;
    PosPaso GetPosAcceso() const;
    PosGuardada GetPuntoAcceso() const;
    uint32_t GetAnguloAcceso() const;
    int32_t GetValorAcceso() const;
    // Cables: EnterCable only takes a cable nobody is on.
    bool EnterCable(Cable* c);
    void SetCable(Cable* c);
    void NotifyCable();
    void LeaveCable();
    bool IsEnCable() const { return cable != nullptr; }
    Cable* GetCable() const { return cable; }
    // The map position in use: entered only when nobody holds it (reserved, not yet occupied),
    // told when taken (the reservation cleared, its window or door opened), left (dropped, and
    // its window or door closed when no longer reserved).
    bool EnterTransfer(Transfer* t);
    void NotifyTransfer();
    void LeaveTransfer();
    bool IsEnTransfer() const { return transfer != nullptr; }
    Transfer* GetTransfer() const { return transfer; }
    // Senses switches (ConsultasBicho.cpp); nothing without the sense. The vision in use: on, and the
    // entity neither out of action nor blinded.
    void SetVistaActiva(bool activa);
    void SetOidoActivo(bool activo);
    void SetOlfatoActivo(bool activo);
    Vista* GetVistaActiva() const;
    // The manual's page of the entity's type, once per type unless forced (never while a demo
    // records or plays back); true once the type was marked shown.
    bool MuestraManualTipo(bool forzar);
    // The manual page name of an entity: the player unit's need name for it (tests put their own).
    static const char* (*nombrePaginaManual)(const Bicho* b);
    void ShowImagenEspecial();
    // The behaviour's icon name when it gives it, else the grid icon's name; cut to the size.
    void GetNombreIcono(char* nombre, size_t tamano) const;
    bool WriteInfoCompor(char* texto, int32_t tamano) const;
    DimCuad* GetDimCuad() const { return dimCuad; }
    // A soldier within five grid cells, in action, has a clear line to this entity's point
    // (ProximidadBicho.cpp). False on no floor.
    bool IsVistoPorAlemanCerca() const;
    // The saved block of the entity (one byte 0 when unloaded) and of its parts. 0 on success; a
    // failed load leaves the entity released and unloaded.
    int Serializa(int grabar, StreamGrabacion* s);
    int SerializaPartes(int grabar, StreamGrabacion* s);

    // "ALEMAN" 1, "ALIADO" 0, "NEUTRAL" 2, exactly; then queues on the world's list of the current
    // side. 1 and the sides unchanged for any other name.
    int SetBandoNombre(const char* nombre);
    // Leaves the world's list of the old side and joins that of the new; bandoOriginal stays.
    void SetBando(int32_t nuevo);
    bool IsAliadoOrControlado() const { return bandoOriginal == BANDO_ALIADO || (flagsControl & 0x300); }
    void SetFantasma(uint8_t f) { fantasma = f; }

    // Store the part only: the previous one is not freed.
    void SetVista(Vista* v) { vista = v; }
    void SetMotor(Motor* m) { motor = m; }
    void SetOido(Oido* o) { oido = o; }
    void SetOlfato(Olfato* o) { olfato = o; }
    void SetUsaHab(InteraccionBicho* i) { interaccion = i; }
    // Stores the behaviour and gives it this entity: SetBicho's result, or 1 for none.
    int SetComportamiento(Compor* c);
    Compor* GetComportamiento() const { return compor; }
    // Destroy the previous animator first.
    void SetAnimador3d(Animador* a);
    void SetAnimador2d(RepresentacionObjeto* a);

    // The use counter of the entity's floor polygon; the lock returns the polygon.
    PoligonoSuelo* LockPoligono();
    void UnlockPoligono();

    // The attention counters; the entity must have them (every loaded entity has). The argument,
    // the creature that counts itself, is not kept.
    void IncContadorA(void* quien = nullptr);
    void IncContadorB(void* quien = nullptr);
    void IncContadorC(void* quien = nullptr);
    void DecContadorA(void* quien = nullptr);
    void DecContadorB(void* quien = nullptr);
    void DecContadorC(void* quien = nullptr);

    // Only for an entity that has a behaviour.
    void DesactivaCompor();
    void SetTextoInfo(uint8_t tiene, uint32_t id) { tieneTextoInfo = tiene, textoInfo = id; }
    // False and 0 when no text is set.
    bool GetTextoInfo(uint32_t& id) const;
    void SetMarcaMovimientoA(uint8_t m) { marcaMovimientoA = m; }
    void SetMarcaMovimientoB(uint8_t m) { marcaMovimientoB = m; }
    float GetPorcentajeVida() const;
    // Where an approach stops, chosen by the physical state; 0 for a state outside 1 to 42.
    float GetDistanciaAproximacion(bool corriendo) const;
    // The behaviour's text, else the string table's text of codigoAyuda; null when neither.
    const char* GetTextoAyuda() const;

    // The icon code of the grid size record; the entity must have one.
    void SetIconoCuad(int32_t icono);

    // Animator forwarding: each acts on the 3D animator and answers as noted without one.
    // Vertical aim (ApuntadoVertical.cpp): start (a previous one is freed), start or restart held
    // at its last frame, move the target, end. While an aim lives the animator's own playing is
    // paused; ending it, or a failed start, which leaves no aim, resumes it.
    void StartApuntadoVertical(const float punto[3], int32_t clase);
    void SetApuntadoVerticalDirecto(const float punto[3], int32_t clase);
    void SetPuntoApuntadoVertical(const float punto[3]);
    void EndApuntadoVertical();
    bool HasAnimacion(int32_t estado) const;          // false
    bool HasPuntoAnimacion(int32_t numero) const;     // false
    int32_t GetFramesAnimacion(int32_t estado) const; // 1
    bool HasAnimacionParam(int32_t estado) const;     // false
    void SetAnimacionBase(int32_t estado);
    int32_t FindPuntoAnimacion(int32_t estado, const char* nombre) const; // 0
    bool TestAnimacionActual(int32_t estado) const;                       // false
    bool TestAnimacionUnica(int32_t estado, int32_t frame) const;         // false
    // (0, 0, 0) plus the numbered point's offset.
    void GetPuntoAnimacion(int32_t numero, float (&punto)[3]) const;
    uint32_t GetDuracionAnimacion(int32_t estado) const; // 0
    // SetAnimHerido (valor) when the flag is set, else QuitaAnimHerido; 0.
    int SetAnimHerido(uint8_t herido, int32_t valor);
    int SetAnimacion(int32_t estado, float a, float b); // 0
    void SetVelocidadAnimacion(float factor);
    int ResetAnimacion(); // 0
    void SetAnimGiro(int32_t a, int32_t b);
    void SetAnimAvance(int32_t a);
    void SetAnimQuieto(int32_t a);
    void SetParametroAnimador(int32_t p);
    void SetFraccionAnimacion(float f);
    // 0 releases the forced animation.
    void SetAnimacionForzada(int32_t estado);
    int32_t FindAnimacionNombre(const char* nombre) const; // -1
    bool PlayAnimacionIndice(int32_t indice);              // false
    bool PlayAnimacionNombre(const char* nombre);          // false
    bool IsAnimadorOcupado() const;                        // false
    void ClearAnimadorOcupado();
    float GetValorAnimador() const; // 0
    float GetEscalaModelo() const;  // 0
    void SetConjuntoAnimaciones(const char* nombre);
    // With a 2D animator instead: its scene frame 1 / 0. 0 without either.
    int AddGraficoEscena();
    int RemoveGraficoEscena();
    void AddEmisorModelo(int32_t tipo);
    InstanciaModelo* SetModoModelo(int32_t modo); // none
    void SetPosGrafico(const float (&pos)[3]);
    void ClearPosGrafico();
    void SetAnguloGrafico(uint32_t angulo);
    void ClearAnguloGrafico();
    void SetPuntoMirada(const float (&punto)[3]);
    void ClearPuntoMirada();
    // With a 2D animator instead, on it. 0 without either.
    int SetIndicador(int32_t numero);
    void SetIndicadorOpcion(int32_t numero);
    int SetAlturaCorte(float altura);         // 0
    bool GetAlturaCorte(float& altura) const; // false
    bool SetAlturaCorteValor(float altura);   // false
    void ShowModelo(bool mostrar);
    void SetPartesVisibles(bool mostrar);
    // On the animator and on the dummy's animator.
    void HideParteModelo(const char* parte);
    void ShowParteModelo(const char* parte);
    // The part named by the behaviour's GetParteArma, when it names one.
    void HideParteCompor();
    void ShowParteCompor();
    void SetCajaModelo(const float (&minimo)[3], const float (&maximo)[3], float margen);
    void ClearCajaModelo();
    // A pole's occluder (x, y, z, radius) as the model's highlight.
    void SetResaltado(float x, float y, float z, float radio);
    void ClearSeleccionModelo();
    // The other entity's animator follows this one's.
    void SetAnimadorEnlace(Bicho* otro);
    void UnlinkAnimador();
    void SetPosModeloAux(float x, float y, float z);
    void SetValorModeloAux(float valor);
    void ApplyOpcionModelo();
    void ResetOpcionModelo();
    void SetEfectoModelo(bool activo);
    // The 2D animator's sequence by name from frame 0; 1 without a 2D animator.
    int SetAnimacion2d(const char* nombre);

    // The joint setters, forwarded to the animator's 3D-model binder.
#define KSTV_X(N, V) void SetArticulacion##N(KSTV_PARAMS_##V());
    KSTV_ARTICULACIONES(KSTV_X)
#undef KSTV_X

    // Clears every plain link of this entity that points at "otro".
    void OlvidaEnlaces(const Bicho* otro);

    uint8_t cargado = 0;
    uint8_t visibleDeseado = 1;
    uint8_t sigueContenedor = 1;
    uint8_t visiblePermitido = 1;
    uint8_t visible = 1;
    uint8_t puedeSalir = 1;
    uint32_t codigoAyuda = 0;
    uint8_t teleportPendiente = 0;
    float posPendiente[3] = {};
    uint32_t anguloPendiente = 0;
    PoligonoSuelo* poligonoPendiente = nullptr;
    ListaEnlazada<Accion*> acciones;
    uint16_t listasMundo = 0;
    uint16_t marcasMundo = 0;
    Esfera* zonaSeleccion = nullptr;
    ApuntadoVertical* apuntadoVertical = nullptr;
    uint32_t flagsA = 0;
    uint32_t flagsB = 0;
    uint32_t flagsSeleccion = 0;
    uint32_t permisosConduccion = 0;
    uint32_t flagsC = 0;
    uint32_t flagsControl = 0;
    uint32_t flagsControl2 = 0;
    uint32_t flagsD = 0;
    uint32_t flagsFlash = 0;
    uint32_t flagsEstado = 0;
    // The 64-bit kind mask others' senses read (visions, the animals, a crewed tank's status
    // marker): flagsVisibilidad is its low word and flagsPercepcion2 its high one.
    uint64_t GetBitsTipo() const { return uint64_t(flagsPercepcion2) << 32 | flagsVisibilidad; }
    void SetBitsTipo(uint64_t m) {
        flagsVisibilidad = uint32_t(m);
        flagsPercepcion2 = uint32_t(m >> 32);
    }
    // The byte that makes the entity a shark's preferred prey.
    uint8_t presaPreferente = 0;
    // Set once a script group has made the character act: soldiers fight him without a warning.
    uint8_t actuoScript = 0;
    // The incapacity code (4 stunned by a blow or a push, 0 none) and the wounded bits (bit 0
    // wounded); saved in the two bytes after actuoScript.
    uint8_t tipoIncapacidad = 0;
    uint8_t flagsHerido = 0;
    static constexpr uint8_t kHerido = 0x1;
    // The crowd persons whose task holds the entity as its target. Not saved: each holder counts
    // itself again after a load.
    int32_t numAtacantes = 0;
    // The state bits of an entity out of action, either kind.
    static constexpr uint32_t kFueraDeAccion = 0x01 | 0x20;
    // True for an entity out of action; false for none.
    static bool FueraDeAccion(const Bicho* b) { return b && (b->flagsEstado & kFueraDeAccion); }
    uint32_t flagsZona = 0;
    uint32_t tipoMotor = 1;
    Habitaculo* habitaculo = nullptr;
    TipoAproximacion* aproximacion = nullptr;
    Bicho* dentroDe = nullptr;
    // The crewed tank's seats the character sits at (wheel, gun): its hold references A and B.
    Bicho* asientoConductor = nullptr;
    Bicho* asientoArtillero = nullptr;
    Bicho* bichoAuxiliar = nullptr;
    ReferenciaBicho* referencia = nullptr;
    uint8_t marcaMovimientoA = 0;
    uint8_t marcaMovimientoB = 0;
    uint32_t tipoColision = 6;
    int32_t bandoOriginal = BANDO_NEUTRAL;
    int32_t bando = BANDO_NEUTRAL;
    uint32_t marcaBusqueda = 0;
    float radioManejo = 5.0f;
    uint32_t tipo = 0;
    DatosEspecificos* datosTipo = nullptr;
    ContadoresBicho* contadores = nullptr;
    int32_t escenario = 0;
    float pos[3] = {};
    PoligonoSuelo* poligono = nullptr;
    PuntoCamino* puntoCamino = nullptr;
    float avanceCamino = 0;
    DescFachada* fachada = nullptr;
    uint8_t marcaCamino = 0;
    uint32_t angulo = 0;
    float posDibujada[3] = {1e8f, 1e8f, 1e8f};
    uint32_t anguloDibujado = 0;
    uint32_t valorDibujado = 0;
    ListaEnlazada<void*> listaAuxiliar;
    VolColision* volumen = nullptr;
    Compor* compor = nullptr;
    Vista* vista = nullptr;
    Motor* motor = nullptr;
    // The rail placement the rail motor keeps current: the manoeuvre-graph edge, the curve
    // parameter on it and the direction (1 from node 0 toward node 1).
    TramoRed* tramoRed = nullptr;
    float paramRed = 0;
    uint8_t direccionRed = 0;
    Oido* oido = nullptr;
    Olfato* olfato = nullptr;
    InteraccionBicho* interaccion = nullptr;
    Animador* animador = nullptr;
    RepresentacionObjeto* animador2d = nullptr;
    RepresentacionObjeto* silueta = nullptr;
    Personaje* personaje = nullptr;
    ContenidoBicho* contenido = nullptr;
    Bicho* contenedor = nullptr;
    Bicho* portador = nullptr;
    Bicho* remolcador = nullptr;
    int32_t tipoTraza = 0;
    int32_t valorTraza = 0;
    CuadriculaMochila* cuadricula = nullptr;
    DimCuad* dimCuad = nullptr;
    int32_t vidaMaxima = 0;
    int32_t vida = 0;
    uint32_t colorPunto = 0;
    uint8_t marcaA = 0, marcaB = 0;
    int32_t valorA = 0;
    uint8_t iconoPorCompor = 0;
    PosGuardada posGuardada1, posGuardada2;
    int32_t valorB = 0;
    Bicho* bichoAuxiliar2 = nullptr;
    Bicho* bichoAuxiliar3 = nullptr;
    Bicho* ventana = nullptr;
    Bicho* puerta = nullptr;
    Bicho* escala = nullptr;
    Bicho* accesoEscala = nullptr;
    Bicho* acceso = nullptr;
    EstadoLogico* estadoLogico = nullptr;
    Dummy* dummy = nullptr;
    Cable* cable = nullptr;
    // Not in the entity's block: the movement manager that reserved it restores it on load.
    Transfer* transfer = nullptr;
    int32_t valorC = 0;
    uint8_t cambioEstadoPendiente = 0;
    Bicho* objetoEnUso = nullptr;
    uint32_t valorObjetoEnUso = 0;
    Bicho* bichoAuxiliar4 = nullptr;
    uint8_t transferibleAAleman = 0;
    uint8_t transferibleAChusma = 0;
    uint8_t bloqueadoEnContenedor = 0;
    int32_t pesoGramos = 0;
    Vigilancia* vigilancia = nullptr;
    MiembroVistaCompartida* valorD = nullptr;
    Bicho* bichoAuxiliar7 = nullptr;
    int32_t ticksFlash = 0;
    int32_t ticksFlashSeleccion = 0;
    uint8_t flashMostrado = 0;
    uint8_t colorFlash[3] = {};
    uint8_t colorFlashDefinido = 0;
    uint32_t modoFlashGrafico = 0;
    uint8_t colorFlashGrafico[3] = {};
    uint32_t modoSilueta = 0;
    char* imagenEspecial = nullptr;
    uint8_t hablaAL = 0, hablaJP = 0;
    uint8_t tieneTextoInfo = 0;
    uint32_t textoInfo = 0;
    // The rank word: 0 none, 1 soldier, 2 corporal, 3 officer (ComporTraje::GetRango); a disguised
    // character takes its uniform's.
    int32_t rango = 0;
    RemolqueBicho* remolque = nullptr;
    uint8_t noSeleccionable = 0;
    int32_t indiceVoz = -1;
    uint8_t fantasma = 0;
    // The second word of what others notice about the entity (the high word of the kind mask; the
    // first is flagsVisibilidad) and the word that ranks seen enemies.
    uint32_t flagsPercepcion2 = 0;
    uint32_t prioridadBicho = 0;
    // The player unit's interface record while a unit is attached (not saved: the unit sets it).
    EstadoInterfazUnidad* interfaz = nullptr;
    // The action-in-progress byte that some user actions write.
    uint8_t accionEnCurso = 0;
    // Whether a patrol may detain the character, as the unit's record last said.
    uint8_t detenible = 0;

    // Flag words the player unit and its actions use besides flagsA..flagsD; saved after flagsD.
    uint32_t flagsExtra = 0;
    // What others notice about the entity, the word the soldiers' senses and the patrols read: 0x2
    // an enemy to the soldiers (a detectable player character), 0x20 detained, 0x40 a door or
    // window, 0x100 the spy, 0x200 disguised, 0x100000 a dead character ... (the player unit, the
    // items and the soldiers set their bits).
    uint32_t flagsVisibilidad = 0;
    uint32_t flagsPersonaje = 0;
    uint32_t flagsCautivo = 0;
    uint32_t flagsEstado2 = 0;
    // The behaviours' words below (all but the killer) are saved at the end of the entity's block.
    // Movement and alert bits (0x10 invading).
    uint32_t flagsMarcha = 0;
    // Condition: 0 ghost or dead, 2 normal, 3 dying or knocked out, 4 drugged.
    int32_t estadoAtontado = 0;
    // Who drives the entity: 1 script, 2 action, 3 invasion, 4 ghost, 5 own routine.
    int32_t fuenteControl = 0;
    // The soldier who claimed the alarm over this body; empty while nobody has.
    RefSegura descubridor;
    // Who dealt the deadly hit, how he stood and the window he fired from; set by the death component.
    RefSegura matador;
    // 0 none, 1 the killer lay or crouched, 2 he was at a window, 4 he had company of his side.
    int32_t codigoMuerte = 0;
    RefSegura ventanaMuerte;
    // The display flags word: 0x1 a body that may be revived, 0x4 the view cone's grey colours,
    // 0x10 dying, 0x800 the body has already led someone to a grenade or a grenadier's call (the
    // one bit dying keeps).
    uint32_t flagsVisualizacion = 0;
    static constexpr uint32_t kVisualRevivible = 0x1;
    static constexpr uint32_t kVisualGris = 0x4;
    static constexpr uint32_t kVisualMuriendo = 0x10;
    static constexpr int32_t kMuertoTumbado = 1;
    static constexpr int32_t kMuertoDesdeVentana = 2;
    static constexpr int32_t kMuertoCercaDeLosSuyos = 4;
    static constexpr uint32_t kCadaverUsado = 0x800;
    // 3 while alive and started; the death component writes 1, 4 or 5.
    int32_t faseVida = 0;
    // Bit 0x1 set at death and while tied.
    uint32_t estadoCuerpo = 0;
    // Bit 0x1 an officer, 0x4 carries a weapon of family 7.
    uint32_t flagsClase = 0;

    // The place in the world's entity list as Mundo::NumeroBicho last numbered it; valid while
    // selloNumero matches the world's stamp. Kept apart from Reset.
    int32_t numeroEnMundo = 0;
    uint64_t selloNumero = 0;
    // The stamp of the last refill of the second character grids that listed it (Mundo::
    // GetSelloRejillas while it stands in the world's list too). Kept apart from Reset.
    uint64_t selloRejilla = 0;

private:
    int SetPaso(Bicho*& campo, Bicho* paso, int flag);
    void ClearPaso(Bicho*& campo);
};
