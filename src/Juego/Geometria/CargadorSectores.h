// Reads the sector files (".SEC") of a mission's scenarios into sectors, derives what the files do
// not store (heights, centres, twins, steps, drop marks, bounds, the polygon grid) and hands the
// finished array to the world as its sector table.
#pragma once

#include "Juego/Geometria/TablaSectores.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class LectorBytes;

class CargadorSectores {
public:
    static constexpr uint32_t kEtiquetaHash = 0x48415348; // "HASH"
    static constexpr uint32_t kEtiquetaHas2 = 0x48415332; // "HAS2"
    static constexpr int32_t kBytesArista = 20;
    static constexpr int32_t kBytesPoligono = 72;

    CargadorSectores() = default;
    ~CargadorSectores() { Libera(); }
    CargadorSectores(const CargadorSectores&) = delete;
    CargadorSectores& operator=(const CargadorSectores&) = delete;

    // Ready for n files with cleared sectors; non-zero when they cannot be had.
    int Init(int32_t n);
    // Reads one file through the file manager into sector i. 0 on success; a failure loses every
    // sector of the load, names the file in a notice and is kept for GetError.
    int LoadSEC(const char* nombre, int32_t indice);
    // The same over the file's bytes.
    int LoadSECDatos(const char* nombre, const uint8_t* datos, size_t tamano, int32_t indice);
    // The table once every announced file has loaded, else null. The loader owns it until the
    // world takes it with SacaTabla; Libera frees what the loader still holds.
    TablaSectores* GetTabla() const { return entregada_ ? tabla_.get() : nullptr; }
    std::unique_ptr<TablaSectores> SacaTabla() { return entregada_ ? std::move(tabla_) : nullptr; }
    // Marks the polygons under overlay polygons as covered; only for the table this load handed over.
    void Finaliza(TablaSectores* tabla);
    void Libera();
    const std::string& GetError() const { return error_; }

private:
    int Falla(const char* nombre, const std::string& motivo);
    int LoadCuerpo(LectorBytes& r, Sector& s, const char* nombre, std::string& motivo);
    int LoadHash(LectorBytes& r, Sector& s, std::string& motivo);
    static void EnlazaGemelas(PoligonoSuelo* p, uint32_t n);
    static void CalculaEscalon(AristaPoligono& e);
    static void MarcaCaidas(PoligonoSuelo* p, uint32_t n);
    static void MarcaCaidasAltas(PoligonoSuelo* p, uint32_t n);
    static void FinalizaSector(Sector& s);

    bool listo_ = false;
    bool entregada_ = false;
    bool conRejilla_ = false;
    // A file's fault dropped the load: the files after it are refused without a word of their own,
    // so the notice keeps that file and its reason.
    bool abandonada_ = false;
    std::unique_ptr<TablaSectores> tabla_;
    std::unique_ptr<Sector[]> sectores_;
    int32_t numSectores_ = 0;
    int32_t cargados_ = 0;
    std::string error_;
};
