// Stand-in for the 3D head of a face sequence.
#include "Pantalla/Caras/AspectosRetrato.h"

#include "LibreriaGrafica/GEBitmap.h"
#include "utils/TextoSinCaso.h"

#include <cstring>
#include <new>

int32_t GetIdAspectoRetrato(const char* texto) {
    static const struct {
        int32_t id;
        const char* nombre;
    } tabla[] = {{0, ""},
                 {1, "CARACOMANDO"},
                 {4, "CARAARTIFICIERO"},
                 {2, "CARAFRANCOTIRADOR"},
                 {3, "CARACONDUCTOR"},
                 {6, "CARALANCHERO"},
                 {5, "CARAESPIA"},
                 {7, "CARARAVEVUR"},
                 {8, "CARARATERO"},
                 {9, "CARATARVOK"},
                 {10, "CARARARUVU"},
                 {11, "CARACALAVERA"}};
    for (const auto& f : tabla)
        if (std::strcmp(f.nombre, texto ? texto : "") == 0) return f.id;
    return 12;
}

AspectosRetrato::AspectosRetrato() = default;
AspectosRetrato::~AspectosRetrato() { Libera(); }

int AspectosRetrato::Load(const char* ruta, const char*) {
    Libera();
    if (ruta && modelo.Carga(ruta, 0) == 0) reproductor.Init(&modelo);
    return 0;
}

void AspectosRetrato::Libera() {
    imagen.reset();
    reproductor.Libera();
    modelo.Libera();
    aspecto = -1;
}

int32_t AspectosRetrato::FindAnimacion(const char* nombre) const {
    int32_t r = -1;
    const GETablaAnimaciones* t = modelo.GetAnimaciones();
    for (uint32_t i = 0; nombre && i < t->GetNumero(); ++i)
        if (IgualTextoSinCaso(t->GetEntrada(i)->nombre, nombre)) r = int32_t(i);
    return r;
}

uint32_t AspectosRetrato::GetNumFrames(uint32_t i) const {
    const EntradaAnimacion* e = modelo.GetAnimaciones()->GetEntrada(i);
    return e ? e->numFrames : 0;
}

bool AspectosRetrato::SetAspecto(int32_t i) {
    if (i < 0 || i >= 5) return false;
    aspecto = i;
    return true;
}

void AspectosRetrato::Dibuja(float valor) {
    auto* b = new (std::nothrow) GEBitmapPlano;
    if (b && b->Crea(4, 4, 8) != 0) {
        delete b;
        b = nullptr;
    }
    imagen.reset(b);
    ultimoValor = valor;
    ++numDibujos;
}

GEBitmap* AspectosRetrato::TomaImagen(bool conservar) { return conservar ? imagen.get() : imagen.release(); }
