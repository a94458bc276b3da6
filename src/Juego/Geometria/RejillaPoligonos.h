// The polygon grid of a sector: square cells of 64 units over its bounds, each listing the
// polygons whose outline touches it, and a second layer listing the scenario's friction lines.
#pragma once

#include "utils/CArrayDin.h"

#include <cstdint>
#include <functional>
#include <memory>

class PoligonoSuelo;
class LineaRoce;

// A cell's list. A count of 0xFFFF (or a capacity without a list) marks a cell that holds nothing.
template <class T> struct CeldaRejillaT {
    static constexpr uint16_t kVacia = 0xFFFF;
    static constexpr uint16_t kMaxEntradas = 65534;

    T** lista = nullptr;
    uint16_t num = kVacia;
    uint16_t capacidad = 0;

    bool IsVacia() const { return num == kVacia || (capacidad != 0 && !lista); }
    // Capacity n (4 for polygons), count 0; non-zero on failure.
    int Init(uint16_t n);
    // Appends, growing the list by paso entries when full; non-zero on failure.
    int Add(T* e, uint16_t paso);
    // Frees the list when the cell owns it; the cell then holds nothing.
    void Libera(bool propia);
};
using CeldaRejilla = CeldaRejillaT<PoligonoSuelo>;
using CeldaLineas = CeldaRejillaT<LineaRoce>;

class RejillaPoligonos {
public:
    static constexpr int32_t kTamCelda = 64;
    static constexpr int32_t kMaxVerticesPoligono = 20;

    RejillaPoligonos() = default;
    ~RejillaPoligonos() { Libera(); }
    RejillaPoligonos(const RejillaPoligonos&) = delete;
    RejillaPoligonos& operator=(const RejillaPoligonos&) = delete;

    // Both layers over the bounds, every cell empty; 1 when they cannot be had or hold no cell.
    int Init(float minX, float minY, float maxX, float maxY);
    // Bounds, derived size and the shared pool (owned) for a grid whose cells the file fills.
    void Prepara(float minX, float minY, float maxX, float maxY, std::unique_ptr<PoligonoSuelo*[]> pool);
    // Cells of the given size (all holding nothing), read from a file; false when they cannot be had.
    bool CreaCeldas(int32_t columnas, int32_t filas, bool propias);
    bool CreaCeldasLineas();
    bool IsConstruida() const { return celdas_ != nullptr; }

    void AddPoligonos(PoligonoSuelo* const* poligonos, int32_t n);
    void AddPoligonos(PoligonoSuelo* poligonos, int32_t n);
    // Enters the polygon in every cell its outline touches; non-zero when a list could not grow.
    int AddPoligono(PoligonoSuelo* p);
    int AddLinea(LineaRoce* l);

    void GetCelda(float x, float y, int32_t& columna, int32_t& fila) const;
    float GetXCelda(int32_t columna) const { return float(columna * kTamCelda) + minX_; }
    float GetYCelda(int32_t fila) const { return float(fila * kTamCelda) + minY_; }
    static int32_t GetTamCelda() { return kTamCelda; }
    int32_t GetColumnas() const { return columnas_; }
    int32_t GetFilas() const { return filas_; }
    int32_t GetColumnasDerivadas() const { return columnasDerivadas_; }
    int32_t GetFilasDerivadas() const { return filasDerivadas_; }
    bool IsLeidaDeFichero() const { return leidaDeFichero_; }
    CeldaRejilla* GetCeldaPtr(int32_t columna, int32_t fila) {
        return celdas_.get() + size_t(fila) * size_t(columnas_) + size_t(columna);
    }
    PoligonoSuelo** GetPool() { return pool_.get(); }
    // The cell's list and count; no list and 0 for a cell that holds nothing or lies outside.
    PoligonoSuelo** GetPoligonosCelda(int32_t columna, int32_t fila, int32_t& num) const;
    // Appends each polygon of the cells meeting the square of half-side r around (x, y) once.
    void GetPoligonosZona(float x, float y, float r, PoligonoSuelo* p, CArrayDin<PoligonoSuelo*>& lista) const;
    void GetLineasZona(float x, float y, float r, CArrayDin<LineaRoce*>& lista) const;
    // Every cell's list by centre height, highest first (stable).
    void OrdenaPorAltura();

    PoligonoSuelo* FindPoligono(float x, float y) const;
    PoligonoSuelo* FindPoligonoFiltro(float x, float y, const std::function<bool(PoligonoSuelo*)>& filtro) const;
    PoligonoSuelo* FindPoligonoFirme(float x, float y) const;
    // The highest polygon not more than 0.1 above z; stops at the first within 0.1 of z.
    PoligonoSuelo* FindPoligonoZ(float x, float y, float z) const;
    // The lowest polygon strictly above z.
    PoligonoSuelo* FindPoligonoEncima(float x, float y, float z) const;

    void Vacia();
    void VaciaLineas();
    void Libera();

private:
    void SetLimites(float minX, float minY, float maxX, float maxY);
    // The cell the (clamped) point falls in; null without cells.
    const CeldaRejilla* CeldaDe(float x, float y) const;
    template <class F> PoligonoSuelo* Busca(float x, float y, F acepta) const;

    std::unique_ptr<CeldaRejilla[]> celdas_;
    int32_t columnas_ = 0, filas_ = 0;
    bool leidaDeFichero_ = false;
    bool propias_ = true;
    std::unique_ptr<CeldaLineas[]> lineas_;
    int32_t columnasLineas_ = 0, filasLineas_ = 0;
    bool lineasLeidas_ = false;
    bool lineasPropias_ = true;
    float minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
    int32_t columnasDerivadas_ = 0, filasDerivadas_ = 0;
    std::unique_ptr<PoligonoSuelo*[]> pool_;
};
