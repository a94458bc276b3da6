// One mission rule: its conditions, combined by AND or OR, and the operations it runs when they
// hold (once, or every time) or the else-operations it runs when they do not.
#pragma once

#include <cstdint>
#include <vector>

class Bicho;
class Condicion;
class Mision;
class NodoMsb;
class Operacion;
class StreamGrabacion;

class Regla {
public:
    enum : int32_t { OR = 0, AND = 1 };
    // Entries of one list; a saved count above it is a damaged save.
    static constexpr uint32_t kMaxEntradas = 4096;

    Regla() = default;
    ~Regla() { Free(); }
    Regla(const Regla&) = delete;
    Regla& operator=(const Regla&) = delete;

    // Reads the rule's record; a rule with no conditions or operations, an unknown class or a
    // failed load stays inactive, and "error" (when given) tells which class.
    void Load(const NodoMsb* nodo, Mision* m, char* error = nullptr, int32_t tamanoError = 0);
    void Free();
    void OnEvento(int32_t evento);
    void OnBichoMuerto(Bicho* b);
    void OnInteraccion(Bicho* objeto, Bicho* receptor);
    void OnInteraccion2(Bicho* objeto, Bicho* poseedor);
    // Every condition forgets a creature that leaves the world, active rule or not.
    void OlvidaBicho(const Bicho* b);
    void Resolve();
    void Resolve2();
    // Checks every condition, then evaluates.
    void Update();
    void Evalua();

    // The 60-byte block, then the three lists by class name and block. 0, or 1 on failure.
    int Serializa(int grabar, StreamGrabacion* s, Mision* m);

    uint8_t cargada = 0;
    uint8_t soloPrimeraVez = 0;
    uint8_t activa = 0;
    int32_t combinacion = AND;
    uint32_t condicionesTrue = 0;
    uint32_t vecesEjecutada = 0;
    char nombre[32] = {};
    std::vector<Condicion*> condiciones;
    std::vector<Operacion*> operaciones;
    std::vector<Operacion*> operacionesNo;
};
