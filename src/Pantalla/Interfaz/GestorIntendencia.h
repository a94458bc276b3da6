// The quartermaster's graphics: the library whose "INTENDENCIA" image the end-of-mission screens
// show, loaded once beside the cursors.
#pragma once

class GEBitmap;
class GELibreriaGrafica;

class GestorIntendencia {
public:
    static constexpr const char* kFichero = "DATA\\INTENDENCIA\\Intendencia.grl";

    GestorIntendencia() = default;
    ~GestorIntendencia() { Release(); }
    GestorIntendencia(const GestorIntendencia&) = delete;
    GestorIntendencia& operator=(const GestorIntendencia&) = delete;

    // (Re)loads the library. 0, or the loader's code (1 when no library could be made).
    int LoadGraficos();
    void Release();
    bool IsCargado() const { return cargado; }
    // The library's image of that name; null when not loaded or absent.
    GEBitmap* GetImagen(const char* nombre) const;

private:
    bool cargado = false;
    GELibreriaGrafica* libreria = nullptr;
};
