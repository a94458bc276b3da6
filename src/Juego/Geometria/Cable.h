// Cables: a rope or wire stretched through a polyline of nodes, that characters hang on and move
// along, that may join other cables, windows and poles at its ends, sag under its load and throw
// sparks when electrified.
#pragma once

#include "Juego/Bichos/RefSegura.h"
#include "Juego/Geometria/PosMundo.h"
#include "utils/Aleatorio.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Bicho;
class GEEfectoCanalesB;
class ParteEfecto;
class GEObjeto3D;
class NodoMsb;
class PoligonoSuelo;
class StreamGrabacion;

class Cable {
public:
    struct Nodo {
        PoligonoSuelo* poligono = nullptr;
        float x = 0, y = 0, z = 0;
        float altura = 0;
        float longitudTramo = 0;
        float distancia2Inicio = 0;
    };
    // A spark slot: the scene object that shows it, and while a spark runs its particle effect,
    // place and life. The effect is the slot's own; the object belongs to the scenario's scene
    // (null when the cable's scenario has none: the spark still runs, unseen).
    struct Chispa {
        Chispa();
        ~Chispa();
        Chispa(Chispa&&) noexcept;
        Chispa& operator=(Chispa&&) noexcept;

        float pos[3] = {};
        uint8_t activa = 0;
        uint8_t visible = 0;
        uint8_t parando = 0;
        int32_t vida = 0;
        GEObjeto3D* objeto = nullptr;
        std::unique_ptr<GEEfectoCanalesB> efecto;
        // What a spark that went out leaves for the next one in its slot.
        std::unique_ptr<GEEfectoCanalesB> efectoLibre;
        std::unique_ptr<ParteEfecto> parteLibre;
    };
    // The six references, in the order of their keys and of the save.
    enum Referencia {
        REF_CABLE_INICIO,
        REF_CABLE_FIN,
        REF_VENTANA_INICIO,
        REF_VENTANA_FIN,
        REF_POSTE_INICIO,
        REF_POSTE_FIN
    };

    // A cleared cable; the name, when given, is its token (for code that only needs a named cable).
    explicit Cable(const char* nombre = nullptr);
    ~Cable() { Libera(); }
    Cable(const Cable&) = delete;
    Cable& operator=(const Cable&) = delete;

    void Init();
    // Reads a CABLES entry. Always 0: an entry that fails stays unloaded.
    int Load(const NodoMsb* nodo);
    void ResuelveReferencias2();
    void ResuelveReferencias();
    void Libera();
    void LiberaDatos();
    void Actualiza();

    void AddBicho(Bicho* b);
    bool QuitaBicho(Bicho* b);
    void Electrifica();
    // Clears the electrified flag; the characters on the cable are not told.
    void QuitaElectrificacion() { electrificado_ = 0; }
    void AlturaEnPunto(float* p, bool bajado) const;
    int32_t FindNodoCercano(const float* p) const;
    bool CalculaPosicionBicho(Bicho* objetivo, PosMundo& pos, const float* referencia) const;
    bool GetPosicionExtremo(Bicho* ventana, PosMundo& pos) const;
    static bool CompruebaBichos(Bicho* a, Bicho* b);

    // The whole save block of the cable; it ends with Serializa. 0, or 1 with the cable released.
    int SerializaEnMundo(int grabar, StreamGrabacion* s);
    // The dynamic part: the characters on the cable and the six references, by name.
    int Serializa(int grabar, StreamGrabacion* s);

    bool IsCargado() const { return cargado_ != 0; }
    const char* GetNombre() const;
    int32_t GetEscenario() const { return escenario_; }
    uint32_t GetNumNodos() const { return uint32_t(nodos_.size()); }
    const Nodo& GetNodo(uint32_t i) const { return nodos_[i]; }
    float GetLongitud() const { return longitud_; }
    float GetCargaFlexion() const { return cargaFlexion_; }
    float GetElasticidad() const { return elasticidad_; }
    bool IsElectrificable() const { return electrificable_ != 0; }
    bool IsElectrificado() const { return electrificado_ != 0; }
    bool IsPintadoDinamico() const { return pintadoDinamico_ != 0; }
    int32_t GetNumBichos() const { return int32_t(bichos_.size()); }
    Bicho* GetBicho(int32_t i) const;
    Bicho* GetVentana(bool fin) const { return fin ? ventanaFin_ : ventanaInicio_; }
    Bicho* GetPoste(bool fin) const { return fin ? posteFin_ : posteInicio_; }
    Cable* GetCableUnido(bool fin) const { return fin ? cableFin_ : cableInicio_; }
    bool IsUnidoPorPrimerNodo(bool fin) const { return (fin ? finPorPrimero_ : inicioPorPrimero_) != 0; }
    const char* GetNombrePendiente(int32_t i) const;
    int32_t GetNumChispas() const { return int32_t(chispas_.size()); }
    int32_t GetChispasActivas() const { return activas_; }
    const Chispa& GetChispa(int32_t i) const { return chispas_[size_t(i)]; }
    int32_t GetCuentaChispa() const { return cuentaChispa_; }

private:
    struct Colgado {
        RefSegura ref;
        uint32_t reservado = 0;
    };

    // Seeds the generator from the name on a fresh load only.
    void CreaChispas(bool siembra);
    // Gives every slot its hidden scene object, showing the effect of a slot that has one.
    void CreaObjetosChispas();
    // Deletes the effects and takes the slots' objects out of the scene.
    void LiberaChispas();
    void ApagaChispa(Chispa& c);
    int32_t GetNumChispasLongitud() const;
    void ActualizaChispas();
    int SerializaChispas(int grabar, StreamGrabacion* s, bool conEfectos);
    void ResuelveNombres();
    void LimpiaMuertos();
    float AlturaRecta(const Nodo& a, const Nodo& b, float g) const;

    uint8_t cargado_ = 0;
    std::vector<std::unique_ptr<Colgado>> bichos_;
    bool bloqueada_ = false;
    // Names of the characters on the cable, then the six references.
    std::vector<std::string> pendientes_;
    int32_t numPendientes_ = 0;
    Bicho* ventanaInicio_ = nullptr;
    Bicho* ventanaFin_ = nullptr;
    Cable* cableInicio_ = nullptr;
    Cable* cableFin_ = nullptr;
    Bicho* posteInicio_ = nullptr;
    Bicho* posteFin_ = nullptr;
    char nombre_[32] = {};
    uint8_t electrificable_ = 0, electrificado_ = 0;
    uint8_t inicioPorPrimero_ = 0, finPorPrimero_ = 0;
    int32_t escenario_ = 0;
    uint8_t pintadoDinamico_ = 0;
    float longitud_ = 0;
    float cargaFlexion_ = 0;
    float elasticidad_ = 0;
    std::vector<Nodo> nodos_;
    std::vector<Chispa> chispas_;
    int32_t activas_ = 0;
    int32_t siguienteChispa_ = 0;
    Aleatorio aleatorio_;
    int32_t cuentaChispa_ = 0;
    // The save block brought the spark slots: the restore keeps them instead of making new ones.
    bool chispasRestauradas_ = false;
};
