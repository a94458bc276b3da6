// The animator base: an entity's 3D representation behind one interface of twenty-three
// operations: its representation and model instance, the playing of animation states, the picking
// volume and the saved form.
#pragma once

#include "EngineGrafico/GEVolumenObjeto.h"
#include "Juego/Animacion/FiltroModelo3d.h"
#include "Juego/Bichos/RefSegura.h"

#include <cstdint>
#include <optional>
#include <string>

class Bicho;
class ControladorModelo;
class EfectoFlash;
class GEAnimacion3d;
class EmisorParticulas;
class GEEfectoLuz;
class GEEfectoRayos;
class GEEfectoSprites;
class GEEmisorChispas;
struct GEPlanoParticula;
class DefinicionAnimacion;
class GEEscena;
class GEObjeto3D;
class GEObjetoAnimCache;
class GEObjetoEfecto;
class InstanciaModelo;
class Representacion;
class NodoMsb;
class PoligonoSuelo;
class StreamGrabacion;
class TablaIconos;
struct MascaraNodos;

class Animador {
public:
    // Unloaded; every other member is set by Reset when an initialisation runs.
    Animador() = default;
    // Runs the base's release only; derived destructors run their own release first.
    virtual ~Animador() { Animador::Libera(); }
    Animador(const Animador&) = delete;
    Animador& operator=(const Animador&) = delete;

    // Initialisation from the entity's description (owner token, ANIMADOR node, scenario, casts
    // shadow); 0 on success, 1 with the animator left unloaded.
    virtual int Init(const char* tokenDueno, NodoMsb* nodo, int32_t escenario, uint8_t proyectaSombra);
    // Initialisation from code with a cylinder volume.
    virtual int InitAnim(int32_t escenario, const char* representacion, float radio, float altura,
                         uint8_t proyectaSombra);
    // Initialisation from code with a polygon volume of "numVertices" (x, y) pairs.
    virtual int InitConPuntos(int32_t escenario, const char* representacion, int32_t numVertices, const float* vertices,
                              float altura, uint8_t proyectaSombra);
    // When loaded: releases everything and clears the loaded byte; otherwise nothing.
    virtual void Libera();
    // Releases the 3D parts: effects, emitters, looks, the hook, the scene object and the model.
    // The animator stays loaded and draws nothing more; a save keeps it without a model.
    void LiberaPartes();
    // Requests of the motor and the behaviour; the base ignores them.
    virtual void SetAnimHerido(int32_t) {}
    virtual void QuitaAnimHerido() {}
    virtual void SetAnimacion(int32_t, float, float) {}
    virtual void SetVelocidad(float) {}
    virtual void QuitaAnimacion() {}
    virtual void SetAnimGiro(int32_t, int32_t) {}
    virtual void SetAnimAvance(int32_t) {}
    virtual void SetAnimQuieto(int32_t) {}
    virtual void SetParametro(int32_t) {}
    virtual void SetAnimNivel1(int32_t, int32_t) {}
    virtual void SetAnimNivel2(int32_t) {}
    virtual void SetAnimNivel3(int32_t) {}
    virtual int32_t GetAnimAvance() { return 0; }
    virtual void Update() {}
    // Places the model without force.
    virtual void SetPosicion(uint32_t angulo, float x, float y, float z, PoligonoSuelo* poligono, int32_t escenario);
    virtual int32_t GetClaseMovimiento() { return 0; }
    virtual bool PuedeMostrarHerido(int32_t) { return false; }
    // The base's saved form: one byte 0 when unloaded, else the base record and the model part.
    // A failing reference or model part releases the animator and gives 1.
    virtual int Serializa(int grabar, StreamGrabacion* s);

    // Requests on the 3D model that the entity forwards.
    bool HasAnimacion(int32_t estado) const { return GetDefinicion(estado) != nullptr; }
    // The numbered point is the state's general relative position (GetPuntoAnimacion): held when
    // the set has the state's animation.
    bool HasPuntoAnimacion(int32_t estado) const { return HasAnimacion(estado); }
    // Frames played: frames - EMPIEZA + 1 (at least 1) with EMPIEZA 0 or more; 1 without animation.
    int32_t GetNumFrames(int32_t estado) const;
    int32_t GetNumFramesActual() const { return GetNumFrames(estadoActual); }
    bool HasMarcasTiempo(int32_t estado) const;
    // POS of the named time mark (the first for null); -1 without one.
    int32_t GetFrameMarca(int32_t estado, const char* marca) const;
    int32_t GetFrameMarcaActual(const char* marca) const { return GetFrameMarca(estadoActual, marca); }
    // The sequence's general relative position (angle, distance, height); false without a sequence.
    bool GetPosRelGeneral(int32_t estado, uint32_t* ang, float* distancia, float* alt) const;
    bool IsEnFrame(int32_t estado, int32_t frame) const;
    bool IsEnMarca(int32_t estado) const;
    bool IsSecuenciaAlFinal() const;
    float GetTiempo() const;
    int32_t GetEstadoActual() const { return estadoActual; }
    const DefinicionAnimacion* GetAnimacionActual() const { return animacionActual; }
    Representacion* GetRepresentacion() const { return representacion; }
    InstanciaModelo* GetInstancia() const { return instancia; }

    // Play requests: 0, or 1 when the state has no animation or the controller refuses.
    int PlayAnimacion(int32_t estado, bool sinDefectos, bool mezcla, int32_t ticks, bool sincronizada, float inicio,
                      bool adelante);
    int PlayAnimacionDirecta(int32_t estado, float inicio, bool adelante);
    int PlayTransicion(int32_t estado, int32_t ticks, bool sincronizada, float inicio, bool adelante);
    int PlayMezcla(int32_t estadoA, int32_t estadoB, float peso, float inicio, bool adelante);
    void SetValorSecuencia(float peso);
    // One tick of the running cross-fade, after every advance of a derived animator.
    void PasoMezcla();
    // Turns the visual angle against the last turn: by (a - b) / b of it; nothing for b = 0.
    void CompensaAnguloVisual(uint32_t a, uint32_t b);
    // PASOAVANCEPORVALOR of the current animation: -1 when not given, 0 without an animation.
    float GetPasoAvance() const;
    // The state's PON_FINAL_TRAS_HERIDO byte, 0 without an animation.
    uint8_t GetPonFinalTrasHerido(int32_t estado) const;
    uint32_t GetAnguloVisual() const { return anguloVisual; }
    void SetAnimacionActual(int32_t estado);
    // Advances the playing animation by a step, with its per-tick node switches, chaining, sounds
    // and footsteps.
    void AvanzaAnimacion(float paso);
    // Applies the PORTICK entries below trunc(tiempo).
    void AplicaPorTick(float tiempo);
    void SetTiempo(float t);
    void AplicaFraccion();
    // Whether an event at frame f fires while the time went from t0 to t1 in an animation of n
    // played frames (t1 < t0 when it wrapped).
    static bool IsEventoEntre(float t0, float t1, float f, float n);

    // Picking volume of the main scene object: from the VOL node, from code, and its saved form.
    // 0 / true on success; nothing (1 / false) without a main object.
    int LeeVolumen(const NodoMsb* vol);
    int LeeCilindro(const NodoMsb* parametros);
    int LeePoligono(const NodoMsb* parametros);
    void SetCilindro(float radio, float altura);
    void SetPoligono(int32_t n, const float* vertices, float altura);
    void SetRectanguloVolumen(float altura, float x0, float x1, float y0, float y1);
    void SetAlturaVolumen(float altura);
    bool GetRadioCilindro(float* radio) const;
    bool SetRadioCilindro(float radio);
    void SetPlanoVolumen(float a, float b, float c, float d);
    void EscalaVolumen(float factor);
    // Null without a main object.
    GEVolumenObjeto* GetVolumen() const;
    int SerializaVolumen(int grabar, StreamGrabacion* s);
    // Whether the state's animation names time marks.
    bool HasAnimacionParam(int32_t estado) const { return HasMarcasTiempo(estado); }
    // Plays the state as an overlay on the instance for its representative frames; -1 ignored.
    void SetAnimacionBase(int32_t estado);
    // The frame of the named time mark (the first for null); the frame count plus 1 when the
    // animation has no such mark; -1 when the set lacks the animation.
    int32_t FindPuntoAnimacion(int32_t estado, const char* nombre) const;
    // Whether the state is the one playing.
    bool TestAnimacionActual(int32_t estado) const;
    // Whether the state plays and stands at that frame now (a cyclic one too: a pose waits for
    // its last frame).
    bool TestAnimacionUnica(int32_t estado, int32_t frame) const { return IsEnFrame(estado, frame); }
    // Adds the state's general relative position to "punto", which the caller has cleared: angle
    // offset in degrees, horizontal distance, height change.
    void GetPuntoAnimacion(int32_t estado, float (&punto)[3]) const;
    // The state's general angle word (ANGGEN); 0 without an animation.
    uint32_t GetDuracionAnimacion(int32_t estado) const;
    void SetFraccion(float f) { fraccion = f; }
    // The costume's look forced on the model (fixed as an aspect); 0 releases it.
    void SetAnimacionForzada(int32_t aspecto);
    // The current animation is placed by the entity's fraction (AVANCE_MANUAL), not by requests.
    bool IsAnimacionBloqueada() const;
    // The state of that name when the set has its animation, else -1.
    int32_t FindAnimacionNombre(const char* nombre) const;
    // Plays the state from its start with its transitions; false when it cannot be played.
    bool PlayAnimacionIndice(int32_t estado);
    bool PlayAnimacionNombre(const char* nombre) { return PlayAnimacionIndice(FindAnimacionNombre(nombre)); }
    bool IsOcupado() const { return ocupado != 0; }
    void ClearOcupado() { ocupado = 0; }
    float GetValor() const { return 0.0f; }
    // The bulk factor the model's frames are drawn with; 0 without a model.
    float GetEscalaModelo() const;
    // Takes the named representation with a new model instance; 1 for an unknown name.
    int LoadRepresentacion(const char* nombre);
    // Puts the main scene object back into its draw list of the scenario's scene, or takes it out
    // of the scene (it is kept, drawn by no view); 0, 1 without a scene object or scene.
    int AddGraficoEscena();
    int RemoveGraficoEscena();
    bool IsEnEscena() const;
    void AddEmisorModelo(int32_t) {}
    // The drawing mode: stored on the instance and the model drawable, which draws again; the
    // instance, null without one.
    InstanciaModelo* SetModoModelo(int32_t modo);
    int32_t GetModoModelo() const { return modoModelo; }
    void SetPosGrafico(const float (&p)[3]) {
        posGraficoFijada = 1;
        for (int i = 0; i < 3; i++) posGrafico[i] = p[i];
    }
    void ClearPosGrafico() { posGraficoFijada = 0; }
    void SetAnguloGrafico(uint32_t a) { anguloGraficoFijado = 1, anguloVisual = a; }
    void ClearAnguloGrafico() { anguloGraficoFijado = 0; }
    // The forced point the body looks at; null while none.
    void SetPuntoMirada(const float (&p)[3]);
    void ClearPuntoMirada() { miradaForzada = 0; }
    const float* GetPuntoMirada() const { return miradaForzada ? puntoMirada : nullptr; }
    // The cut record: none until a height is set, then of the single-value kind.
    int SetAlturaCorte(float h);
    bool GetAlturaCorte(float& h) const;
    // Only a single-value record takes a positive height.
    bool SetAlturaCorteValor(float h);
    // The world region the model is not drawn in (n planes, a point inside lies on the negative
    // side of each; 0 draws it whole), handed to the model's controller as it is now.
    void SetCorteModelo(const float (*planos)[4], uint32_t n);
    void ShowModelo(bool on) { SetVisible(on); }
    // Hides or shows the scene objects; hiding drops the jet, the emitters and the blood at once.
    void SetVisible(bool on);
    bool IsVisible() const { return visible != 0; }
    // The main object's part flags, given only when the value changes (-1 before the first).
    void SetPartesVisibles(bool on);
    int32_t GetPartesVisibles() const { return partesVisibles; }
    // Takes the highlight (a pole's occluder) off the instance.
    void ClearSeleccionModelo();
    // The entity whose animator follows this one's, the one it follows, and the carrier its
    // model hangs on; each reads null once its entity is gone.
    void SetSeguidor(Bicho* b);
    void SetLider(Bicho* b);
    Bicho* GetSeguidor() const;
    Bicho* GetLider() const;
    Bicho* GetEnganche() const;
    // "dueno" (this animator's entity) follows "lider": the leader's animator takes it as its
    // follower. The removal clears both sides.
    void SetEnganchado(Bicho* dueno, Bicho* lider);
    void RemoveEnganchado();
    // The second graphic object's place and value (the shadow or floor marker under the body).
    void SetPosModeloAux(float x, float y, float z);
    // The value is the separate shadow's draw scale (a plane's shadow shrinks as it climbs).
    void SetValorModeloAux(float v);
    const float* GetPosModeloAux() const { return posAuxFijada ? posModeloAux : nullptr; }
    float GetValorModeloAux() const { return valorModeloAux; }
    // The model's display option: the options' cache setting given to the parts as their cache
    // flags, once, while the character holds still; taken back when he moves on.
    void ApplyOpcionModelo() { AplicaFlagsCache(kOpcionModelo); }
    void ResetOpcionModelo() { QuitaFlagsCache(); }
    // The representation's transparency level, round(32 x fraction) (the fraction taken within
    // 0..1); nothing without a representation. The model drawable draws blended at that level (32
    // opaque, 0 unseen) until FinTransparencia ends it (level -1).
    void SetTransparencia(float fraccion);
    void FinTransparencia();
    int32_t GetNivelTransparencia() const { return nivelTransparencia; }
    void SetEfectoModelo(bool on) { SetFuego(on); }
    // The main object's in-water byte, written before each model update.
    void SetModeloEnAgua(bool on);
    bool IsModeloEnAgua() const;
    // The main object's shade byte: the model stands over a shaded floor.
    void SetModeloSombreado(bool on);
    bool IsModeloSombreado() const;
    // The per-tick model update: stores the placement, follows the leader's state, runs the
    // derived update and then the follower's. A follower runs only when forced (by its leader).
    void UpdateModelo(uint32_t a, const float (&p)[3], PoligonoSuelo* pol, bool forzado = false);
    // Hands the drawables their pose and takes the game screen's icon table.
    void Activa();
    // Puts the scene object at this placement without touching any saved point: for the first
    // drawn frame after an activation or a restore.
    void ColocaObjetoEscena(uint32_t a, const float (&p)[3], PoligonoSuelo* pol, int32_t escena);
    // The scenario's alternative shadow colour while the polygon lies in one of its zones.
    void UpdateSector(PoligonoSuelo* p);
    void EntraZona(int32_t escenario);
    void SaleZona(int32_t escenario);
    bool IsEnZona() const { return enZona != 0; }
    // Shadow angle in degrees and elongation; only when changed unless forced.
    void SetDireccionSombra(float grados, float elongacion, bool forzado);
    // The model drawable's activation level: 32 x value, rounded.
    void ActivaDibujo(float x);
    void DesactivaDibujo();
    // Whether the main or shadow object was drawn in the game screen's last drawn frame.
    bool IsPintado() const { return pintado != 0; }
    // What a play left for the next tick: bit 0, the animation just started (the tick does not
    // advance it); bit 1, a new animation (the placement takes its offsets). A saved game keeps it.
    uint8_t GetArranque() const { return uint8_t((empezada ? 1 : 0) | (animacionNueva ? 2 : 0)); }
    void SetArranque(uint8_t bits) {
        empezada = bits & 1;
        animacionNueva = (bits >> 1) & 1;
    }
    // The model's blend (GEAnimacion3d::SerializaMezcla) after a byte, 1 when the animator has a
    // model that plays; a load fails when the byte says otherwise than the animator's own model. A
    // saved game keeps it, so that a game loaded during a change of animation shows the same pose.
    int SerializaMezcla(int grabar, StreamGrabacion* s);
    // The particle emitters of the animation's effects (splashes, torch, smoke, bubbles): per slot
    // a byte, 1 when it has one, then its scenario, place, angle, record count, volume and state. A
    // load makes them again, so that a game loaded mid-splash goes on as the saved one did.
    int SerializaEmisores(int grabar, StreamGrabacion* s);

    // Scene objects: the main object in a draw list (0-4) of the scenario's scene, with the model
    // drawable in its part 1. 0 when one was made; 1 without a scene.
    int CreaObjetoEscena();
    GEObjeto3D* GetObjetoEscena() const { return objeto; }
    GEObjetoAnimCache* GetDibujableModelo() const;
    // Draw lists 1, 3, 4 and 2; fixed keeps list 1 through animation changes.
    void SetOrdenPreferente(bool fijo);
    void SetOrdenLista3(bool fijo);
    void SetOrdenLista4(bool fijo);
    void SetOrdenLista2(bool fijo);
    // Back to list 0 from list 1 or 3.
    void UpdateOrdenacion();
    // The scene's normal order from any list: the main object to list 0, the shadow object to
    // list 1, every list byte cleared, and with fijos the fixed bytes too.
    void QuitaOrdenPreferente(bool fijos);
    void AplicaOrdenAnimacion();
    void SetDatoObjeto1(int32_t v);
    void SetDatoObjeto2(int32_t v);
    void SetModoEscena(uint8_t modo);
    void MarcaObjeto();
    void DesmarcaObjeto();
    // Moves the scene objects into another scenario's scene; nothing when either lacks one.
    void SetEscenario(int32_t nuevo, PoligonoSuelo* p);
    int32_t GetEscenario() const { return escenario; }
    // The main object's per-view light flags.
    void SetLuces(bool on);
    void SetLucesPreferente(bool on);
    bool IsLucesEncendidas() const { return lucesEncendidas != 0; }
    // The light at the entity's place each tick: the lit flag switches the light flags, the two
    // values (shadow angle in degrees, elongation) turn the model's shadow when they change.
    void SetIluminacion(bool iluminado, float anguloSombra, float elongacionSombra);
    // The lean out of a window: the frame's two corners and its height. While it is on, the scene
    // object is drawn only within the frame's outline on the screen, as a figure seen through the
    // opening. Switching it off keeps the frame; removing it forgets the frame too. Not part of the
    // saved form: a loaded dummy gives it back from the partition across its window.
    struct Asomado {
        float p1[3] = {};
        float p2[3] = {};
        float altura = 0.0f;
        uint8_t activo = 0;
    };
    void SetAsomado(const float (&p1)[3], const float (&p2)[3], float altura);
    void ActivaAsomado(bool on) {
        asomado.activo = on ? 1 : 0;
        AplicaAsomado();
    }
    void QuitaAsomado() {
        asomado = Asomado{};
        AplicaAsomado();
    }
    // Hands the lean's frame (or none) to the scene object.
    void AplicaAsomado();
    const Asomado& GetAsomado() const { return asomado; }
    void AvanzaMotionBlur();
    // Hooks this model's drawing onto the carrier's (null unhooks).
    void SetEnganche(Bicho* portador);
    void RemoveEnganche();
    void UpdatePartesEnCadena();
    // After a saved game loads: joins the drawings and binds the joints to the carrier again.
    void RestauraEnganche();
    // After the world is prepared: binds the joints to a vehicle carrier's pose unless bound.
    void PreparaEnganche();

    // Bone positions in model space, before the entity's turn. The list forms give 1 when a bone
    // was unknown (its position is zero), 0 otherwise; nothing is written without an instance.
    static constexpr int32_t kMaxHuesos = 60;
    int GetPosHuesosIndice(int32_t n, const int32_t* indices, float (*out)[3], int32_t secuencia, float tiempo,
                           bool bucle) const;
    int GetPosHuesos(int32_t n, const char* const* nombres, float (*out)[3], int32_t secuencia, float tiempo,
                     bool bucle) const;
    // The named nodes in the pose the three arguments select (0, 0, 0: the rest pose); every
    // position is written, zero for a missing name or without an instance. 1 when a name is missing.
    int GetPosicionNodos(int32_t n, const char* const* nombres, float (*out)[3], int32_t secuencia = 0,
                         float tiempo = 0.0f, bool bucle = false) const;
    // In the current animation at the current time; zero and not found when it cannot be had.
    void GetPosHuesoIndice(int32_t indice, float (&out)[3], bool* encontrado) const;
    void GetPosHueso(const char* nombre, float (&out)[3], bool* encontrado) const;
    // Plus the offset, turned by the animator's angle: relative to the entity's position.
    void GetPosHuesoMundoIndice(int32_t indice, const float* desplazamiento, float (&out)[3]) const;
    void GetPosHuesoMundo(const char* nombre, const float* desplazamiento, float (&out)[3]) const;
    // The head icon and the option circle are made while the animator loads, before it has the
    // icon table: they take their pictures here, so a loaded game shows them from its first frame.
    void PostCargaPartida() {
        RestauraEnganche();
        UpdateIndicadorOpcion();
        UpdateIndicador();
    }
    // The animator's own playing: while paused the derived animators start no animation (a
    // vertical aim drives the model meanwhile). A saved game keeps the byte.
    void PausaAnimacion() { habilitado = 0; }
    void ReanudaAnimacion() { habilitado = 1; }
    bool IsAnimacionPausada() const { return habilitado == 0; }
    // The model's binder, which takes the joint setters; none without a model.
    FiltroModelo3d* GetFiltroModelo() const;
    // The binder's joint operations, values and result passed through; 0 without a binder.
#define KSTV_X(N, V, R) KSTV_RESULTADO_##R SetArticulacion##N(KSTV_PARAMS_##V());
    KSTV_ARTICULACIONES_FILTRO(KSTV_X)
#undef KSTV_X

    // Bone-attached effects, switched by the current animation's flags; none is in the animator's
    // block (the body fire and the blood are in the world's particles part).
    void ResetEfectosAnimacion();
    void LanzaFogonazoBazooka();
    void CreaSangre(int32_t tipo);
    void UpdateSangre();
    void UpdateBurbujas();
    void UpdateSoplete();
    void UpdateChapoteo();
    void UpdateHumo();
    void UpdateLlamas();
    // Starts or stops the body fire.
    void SetFuego(bool on);
    // The effects' step of the per-tick model update.
    void UpdateEfectos();
    // Swim, shore and paddle splashes (0-2), blowtorch, smoke and surface bubbles; null when none.
    enum { EMISOR_NADO, EMISOR_ORILLA, EMISOR_REMO, EMISOR_SOPLETE, EMISOR_HUMO, EMISOR_BURBUJAS, NUM_EMISORES };
    EmisorParticulas* GetEmisor(int i) const { return i >= 0 && i < NUM_EMISORES ? emisores[i] : nullptr; }
    GEEfectoRayos* GetSangre() const { return sangre; }
    int32_t GetTipoSangre() const { return tipoSangre; }
    GEEfectoLuz* GetBurbujas() const { return burbujas; }
    GEEmisorChispas* GetFuego() const { return fuego; }
    GEEfectoSprites* GetChorro() const { return chorro; }
    GEObjeto3D* GetObjetoChorro() const { return objetoChorro; }
    const GEPlanoParticula* GetCorteChorro() const { return corteChorro; }
    // Destroys every effect and emitter.
    void LiberaEfectos();
    // Destroys the jet, the six emitters and the blood: what a hidden entity must not leave.
    void LiberaEfectosOcultos();

    // Looks. Forced node lists: the visible mask is ((default | switched on) & ~switched off &
    // ~forced hidden) | forced shown. An unknown node changes no list.
    void HideParte(const char* nodo);
    void ShowParte(const char* nodo);
    void HideParteNodo(const char* nodo, bool on);
    void ShowParteNodo(const char* nodo, bool on);
    // Rebuilds the mask with these lists in place of the animation's; the shadow off when asked.
    void SetListasPartes(const MascaraNodos& enciende, const MascaraNodos& apaga, bool sinSombra);
    void SetSombra(bool on);
    // -1 for an unknown or null name.
    int32_t FindGeometria(const char* nombre) const;
    bool HasAspecto(int32_t aspecto) const;
    // Fail for -1, an unknown name, or while a geometry is forced.
    bool SetGeometriaIndice(int32_t indice);
    bool SetGeometriaNombre(const char* nombre);
    bool IsGeometriaForzada() const { return geometriaForzada != 0; }
    void QuitaGeometria();
    // Aspect 0 is the current animation's ASPECTO, not fixed.
    void SetAspecto(int32_t aspecto, bool fijo);
    void FijaAspecto(int32_t aspecto);
    void QuitaAspecto();
    int32_t GetAspecto() const { return aspecto; }
    // A look forced on the animator (a costume's), kept over the animations' own.
    bool IsAspectoFijo() const { return aspectoFijo != 0; }
    // The vertical quad from (p0) to (p1) of height h; no shadow while it is set.
    void SetCajaModelo(const float (&p0)[3], const float (&p1)[3], float h);
    void ClearCajaModelo();
    void SetResaltado(int32_t a, int32_t b, int32_t c, int32_t d);
    // The cache flags the display option gives: drawn in full.
    static constexpr int32_t kOpcionModelo = 1;
    // Only with the option "CACHE"; true.
    bool AplicaFlagsCache(int32_t valor);
    bool QuitaFlagsCache();
    bool IsFlagsCacheAplicados() const { return flagsCacheAplicados != 0; }
    // Selection circle (0 none, 1 or 2), only with the option "CIRCULOSSELECCION".
    void SetIndicadorOpcion(int32_t tipo);
    void UpdateIndicadorOpcion();
    int32_t GetTipoCirculo() const { return tipoCirculo; }
    GEObjetoEfecto* GetCirculo() const { return circulo; }
    // Head icon: 0 removes it.
    int SetIndicador(int32_t codigo);
    // Codes 1 to 20 through the head-icon code table; others are ignored.
    void SetIndicadorLimitado(int32_t codigo);
    void UpdateIndicador();
    int32_t GetCodigoIcono() const { return codigoIconoCabeza; }
    GEObjetoEfecto* GetIconoCabeza() const { return iconoCabeza; }
    // The game screen's head-icon table; null shows no image.
    void SetTablaIconos(TablaIconos* t) { tablaIconos = t; }
    // Flash: made on demand and hooked to the main object.
    void CreaEfectoFlash();
    // Steps the flash; whether one runs.
    bool InitEfecto();
    void SetEfecto(int32_t tipo, uint8_t valor);
    void StopEfecto();
    void SetColorEfecto(uint8_t r, uint8_t g, uint8_t b);
    EfectoFlash* GetEfectoFlash() const { return flash; }
    void SetEscala(float factor);
    // The separate shadow object, made or removed as the current animation asks.
    void UpdateSombra();
    void SetPosSombra(float x, float y, float z);
    void SetValorSombra(int32_t valor);
    GEObjeto3D* GetObjetoSombra() const { return objetoSombra; }
    GEObjetoAnimCache* GetDibujableSombra() const;

    // Every member of the base to its default.
    void Reset();
    void SetBicho(Bicho* dueno) { bicho = dueno; }
    bool IsCargado() const { return cargado != 0; }

protected:
    // A drawn frame's placement of the scene object, and each follower's after it; it changes
    // nothing a saved game keeps.
    int AplicaPosicion(uint32_t angulo, float x, float y, float z, PoligonoSuelo* poligono, int32_t escenario,
                       int forzar);
    // The scene object's placement; "avanza" also moves the fixed points and the visual angle.
    void ColocaObjeto(uint32_t a, float x, float y, float z, PoligonoSuelo* pol, int32_t escena, bool avanza);
    // The model's own part of the saved form.
    int SerializaModelo(int grabar, StreamGrabacion* s);
    // Rebuilds the visible mask from the current animation's lists and the forced lists.
    void ReconstruyeMascara(const MascaraNodos& enciende, const MascaraNodos& apaga);
    // The same from the current animation's lists and the ticks it has played.
    void RehaceMascara();
    // The switches of the ticks before the given one (or up to it when incluido), in tick order.
    void AplicaInterruptores(const DefinicionAnimacion& d, float tick, bool incluido);
    // The main and shadow objects refresh their parts, and a hooked model its carrier chain.
    void RefrescaPartes();
    // Gives the instance the forced geometry or else the animation's (the default without one).
    void AplicaGeometriaAnimacion();
    // Makes the circle, head icon, cache flags and flash again after a load or a new model.
    void RecreaAspecto();
    // Destroys the looks' drawables and the shadow object.
    void LiberaAspecto();

    uint8_t habilitado = 1;
    uint8_t mantenerSangre = 0;
    uint8_t sangrePermitida = 1;
    uint8_t lucesEncendidas = 0;
    float numFrames = 1.0f;
    uint32_t anguloAnterior = 0;
    float posAnterior[3] = {};
    uint8_t pintado = 1;
    PoligonoSuelo* poligonoAnterior = nullptr;
    PoligonoSuelo* poligono = nullptr;
    uint32_t angulo = 0;
    float pos[3] = {};
    const char* tokenDueno = nullptr;
    uint8_t cargado = 0;
    int32_t tipoCirculo = 0;
    int32_t codigoIconoCabeza = 0;
    uint8_t flagsCacheAplicados = 0;
    int32_t flagsCache = 0;
    int32_t estadoActual = -1;
    RefSegura enganche;
    RefSegura seguidor;
    RefSegura lider;
    uint8_t visible = 1;
    uint8_t proyectaSombra = 0;
    uint8_t reservado2 = 1;
    float puntoReferencia[3] = {};
    float puntoOrdenacion[3] = {};
    float puntoOrdenacionFijo[3] = {};
    uint8_t ordenacionFija = 0;
    int32_t escenario = 0;
    Bicho* bicho = nullptr;
    uint8_t posGraficoFijada = 0;
    float posGrafico[3] = {};
    uint8_t anguloGraficoFijado = 0;
    uint32_t anguloVisual = 0;
    std::optional<std::string> nombreRepresentacion;
    float fraccion = 0.0f;
    uint8_t empezada = 0;
    uint8_t animacionNueva = 0;
    uint8_t geometriaForzada = 0;
    int32_t geometria = 0;
    uint8_t enZona = 0;
    uint32_t reservados[3] = {};
    uint8_t motionBlur = 0;
    uint8_t lista1 = 0, lista1Fija = 0;
    uint8_t lista3 = 0, lista3Fija = 0;
    uint8_t lista4 = 0, lista4Fija = 0;
    uint8_t lista2 = 0, lista2Fija = 0;
    int32_t aspecto = 0;
    uint8_t aspectoFijo = 0;
    float derivaBurbuja[3] = {};
    int32_t cuentaBurbuja = 50;
    uint8_t reservado3 = 1;
    // Busy while a one-shot animation plays; not saved.
    uint8_t ocupado = 0;
    // -1 while opaque; not saved (the fading behaviour sets it every tick).
    int32_t nivelTransparencia = -1;
    // Not saved.
    Asomado asomado;
    // The model's drawing requests, not saved: the motors and behaviours give them again.
    int32_t modoModelo = 0;
    uint8_t miradaForzada = 0;
    float puntoMirada[3] = {};
    enum : uint8_t { CORTE_NINGUNO, CORTE_VALOR };
    uint8_t tipoCorte = CORTE_NINGUNO;
    float alturaCorte = 0.0f;
    int32_t partesVisibles = -1;
    uint8_t posAuxFijada = 0;
    float posModeloAux[3] = {};
    float valorModeloAux = 0.0f;
    uint8_t valorAuxFijado = 0;
    // The draw list the main object left when taken out of the scene.
    int32_t listaFueraEscena = -1;

    // Owned; null without a representation.
    InstanciaModelo* instancia = nullptr;
    Representacion* representacion = nullptr;
    DefinicionAnimacion* animacionActual = nullptr;
    // The main scene object, owned by the scenario's scene; null without one.
    GEObjeto3D* objeto = nullptr;
    // Bone-attached effects, owned.
    EmisorParticulas* emisores[NUM_EMISORES] = {};
    GEEfectoRayos* sangre = nullptr;
    // The kind CreaSangre made the blood with.
    int32_t tipoSangre = 0;
    GEEfectoLuz* burbujas = nullptr;
    GEEmisorChispas* fuego = nullptr;
    GEEfectoSprites* chorro = nullptr;
    GEObjeto3D* objetoChorro = nullptr;
    GEPlanoParticula* corteChorro = nullptr;
    // Looks: the circle (part 0) and head icon (part 4) belong to the main object; the flash and
    // the shadow object are owned.
    GEObjetoEfecto* circulo = nullptr;
    GEObjetoEfecto* iconoCabeza = nullptr;
    EfectoFlash* flash = nullptr;
    GEObjeto3D* objetoSombra = nullptr;
    TablaIconos* tablaIconos = nullptr;
    // Two pose copies, one per drawable, while the separate shadow exists; owned.
    GEAnimacion3d* copiasPose = nullptr;

private:
    GEEscena* GetEscena(int32_t indice) const;
    // Gives the model drawable the transparency level as its blending weight, or takes it away.
    void AplicaTransparencia();
    // Moves the main object into draw list "lista" and sets that list's byte alone.
    void PasaALista(int32_t lista, bool fijo);
    void SetLucesObjeto(uint32_t valor);
    DefinicionAnimacion* GetDefinicion(int32_t estado) const;
    ControladorModelo* GetControlador() const;
    float AjustaInicio(const DefinicionAnimacion* d, float inicio) const;
    void EventosEntre(float t0, float t1);
    // The visible part of UpdateModelo: placement, the derived update, effects and, when drawn,
    // the overlay, the icons and the follower.
    void UpdateModeloVisible(uint32_t a, const float (&p)[3], PoligonoSuelo* pol);
    // The pose the drawables draw: the overlay's while one runs.
    GEAnimacion3d* GetPoseDibujo() const;
    // Hands the model drawable (and the shadow drawable, each its own copy) the pose and joints.
    void EntregaPose();
    void LiberaCopiasPose();
    // Gives the instance the scenario's normal or alternative shadow colour.
    void AplicaColorSombra(int32_t escenario, bool alternativo);
    // The current scenario's shadow colour (the alternative one in a zone), angle and elongation.
    void AplicaSombraEscenario();
};
