// The facade map: a facade's outline and openings in wall coordinates (distance along the base,
// height above its left end), with the conversions and the geometric queries of climbing.
#pragma once

#include "utils/ListaEnlazada.h"
#include "utils/Poligono2D.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// Keeps a facade as an outline plus openings in wall coordinates and declares the point and
// crossing queries made on them. Openings and base intervals each have two lists, one under
// construction and one frozen, and the indexed getter for openings reads the frozen one. The
// facade owns its openings through unique_ptr, while the description it belongs to is a raw
// pointer that can be replaced. Openings and outline points are handed out as const references,
// valid only while the facade keeps them.
class Bicho;
class DescFachada;
class StreamGrabacion;

constexpr uint32_t ABERTURA_PUERTA = 0;
constexpr uint32_t ABERTURA_VENTANA = 1;
// IsAbierta treats every type but ABERTURA_VENTANA as open at the bottom, so a type added here
// counts as open until that test changes.
constexpr uint32_t ABERTURA_BAJA = 2;

struct AberturaFachada {
    int32_t id = 0;
    uint32_t tipo = ABERTURA_VENTANA;
    float izq = 0, sup = 0, der = 0, inf = 0;
    ListaEnlazada<Bicho*> bichos;

    // Doors and low openings are open at the bottom.
    bool IsAbierta() const { return tipo != ABERTURA_VENTANA; }
    // Points on the edges count as inside. For an open type inf is ignored: with izq 2, der 3 and
    // sup 2 the point (2.5, -0.5) is inside, while a window with the same sides and inf 1 rejects
    // it.
    bool Contiene(const Vertice2D& p) const {
        return p.x >= izq && p.x <= der && p.y <= sup && (IsAbierta() || p.y >= inf);
    }
};

class ElementoFachada {
public:
    ElementoFachada() = default;
    // Runs even when Init was never called, so Libera has to cope with an object that holds only
    // its default values.
    ~ElementoFachada() { Libera(); }
    // Deleting the copy also leaves the class without a move, so a std::vector that grows has to
    // hold facades by pointer.
    ElementoFachada(const ElementoFachada&) = delete;
    ElementoFachada& operator=(const ElementoFachada&) = delete;

    int Init(DescFachada* dueno);
    void Libera();
    // Only the pointer changes; outline, openings and flags stay as they were.
    void SetDesc(DescFachada* dueno) { dueno_ = dueno; }
    DescFachada* GetDesc() const { return dueno_; }
    bool IsConstruido() const { return construido_ != 0; }
    bool IsCongelado() const { return congelado_ != 0; }

    // Openings from world corners; the identifier, or -1 when refused.
    int32_t CreaVentana(const float* supIzq, const float* infDer);
    int32_t CreaAberturaBaja(const float* supIzq, const float* infDer);
    int32_t CreaPuerta(const float* supIzq, const float* infDer);
    bool AddBichoAbertura(int32_t id, Bicho* b);
    bool AddBichosAbertura(int32_t id, ListaEnlazada<Bicho*>* lista);
    int Construye();
    void EnlazaVentanas();

    void GetDistanciaAltura(const float* mundo, Vertice2D& pared) const;
    void ProyectaEnBase(const Vertice2D& pared, float* mundo) const;
    void AMundoFrente(const Vertice2D& pared, float* mundo) const;
    const AberturaFachada* FindAberturaEn(const Vertice2D& p) const;
    const AberturaFachada* FindAberturaCruzada(const Vertice2D& desde, const Vertice2D& hasta, Vertice2D* corte,
                                               float margen) const;
    int BuscaDesvio(const Vertice2D& desde, const Vertice2D& hasta, Vertice2D& objetivo) const;
    int SondeoHorizontal(const Vertice2D& p, bool derecha, Vertice2D* corte, int32_t* corteContorno,
                         bool* enLado) const;
    int SondeoVertical(const Vertice2D& p, bool arriba, Vertice2D* corte, int32_t* arista, bool* alcanzado) const;
    int AlturaBordeEn(const Vertice2D& p, bool superior, Vertice2D& salida, int32_t* arista) const;
    bool SacaDeTramo(Vertice2D& p) const;
    bool IsPuntoEnFachada(const float* mundo) const;
    bool IsSobreFachada(const float* mundo) const;
    void AjustaPunto(const float* mundo, float* salida, int32_t* arista, bool bajado) const;
    void GetLimites(float& ancho, float& alto) const;
    int Serializa(int grabar, StreamGrabacion* s);

    int32_t GetNumContorno() const { return int32_t(contorno_.size()); }
    // The index is not checked: it must be below GetNumContorno(), and a negative one turns into a
    // huge size_t.
    const Vertice2D& GetContorno(int32_t i) const { return contorno_[size_t(i)]; }
    int32_t GetNumAberturas() const { return int32_t(aberturas_.size()); }
    const AberturaFachada& GetAbertura(int32_t i) const { return *aberturas_[size_t(i)]; }
    // Openings not yet frozen, for the reader's checks.
    int32_t GetNumAberturasEnConstruccion() const { return int32_t(enConstruccion_.size()); }
    // Counts frozen and pending intervals together, so it can exceed GetTramos().size(): 2 frozen
    // and 1 pending give 3, yet GetTramos() has only indices 0 and 1.
    int32_t GetNumTramos() const { return int32_t(tramos_.size() + tramosEnConstruccion_.size()); }
    // The frozen base intervals (distance from, distance to).
    const std::vector<std::pair<float, float>>& GetTramos() const { return tramos_; }
    float GetPendienteBase() const { return pendienteBase_; }

private:
    int CalculaContorno();
    int32_t CreaAbertura(uint32_t tipo, const float* supIzq, const float* infDer);
    AberturaFachada* FindEnConstruccion(int32_t id);
    bool SacaDeAbertura(Vertice2D& p) const;
    int32_t MeteEnContorno(Vertice2D& p) const;
    bool DentroContorno(const Vertice2D& p) const;

    uint8_t construido_ = 0;
    DescFachada* dueno_ = nullptr;
    float minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
    float pendienteBase_ = 0;
    std::vector<Vertice2D> contorno_;
    Poligono2D poligono_;
    std::vector<std::pair<float, float>> tramos_;
    // Each opening sits in its own heap block, so its address survives growth of the vector and a
    // move of the unique_ptr between the two lists.
    std::vector<std::unique_ptr<AberturaFachada>> aberturas_;
    std::vector<std::unique_ptr<AberturaFachada>> enConstruccion_;
    std::vector<std::pair<float, float>> tramosEnConstruccion_;
    uint8_t congelado_ = 0;
    int32_t siguienteId_ = 0;
};
