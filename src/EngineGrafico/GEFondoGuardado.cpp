// A view's composed background kept between frames.
#include "EngineGrafico/GEFondoGuardado.h"

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GESuperficie.h"

#include <cstring>

namespace {

// The area's surface locked for one copy, and the area's rows in it; none when the area is not a
// whole 16-bit rectangle of the surface.
class FilasArea {
public:
    explicit FilasArea(const GEAreaDibujo& a) : superficie_(a.superficie) {
        if (!superficie_ || !superficie_->IsInicializada() || superficie_->Lock(datos_) != 0) return;
        bloqueada_ = true;
        if (!datos_ || !datos_->pixels || datos_->bytesPorPixel != 2 || a.ancho <= 0 || a.alto <= 0 || a.x < 0 ||
            a.y < 0 || int64_t(a.x) + a.ancho > datos_->ancho || int64_t(a.y) + a.alto > datos_->alto)
            return;
        x_ = a.x;
        y_ = a.y;
        ancho_ = a.ancho;
        alto_ = a.alto;
        valida_ = true;
    }
    ~FilasArea() {
        if (bloqueada_) superficie_->Unlock(datos_);
    }
    FilasArea(const FilasArea&) = delete;
    FilasArea& operator=(const FilasArea&) = delete;

    bool Valida() const { return valida_; }
    int32_t Ancho() const { return ancho_; }
    int32_t Alto() const { return alto_; }
    uint16_t* Fila(int32_t j) const {
        return reinterpret_cast<uint16_t*>(datos_->pixels + ptrdiff_t(y_ + j) * datos_->pitch + ptrdiff_t(x_) * 2);
    }
    // The rows follow one another with nothing between them.
    bool Contiguas() const { return ptrdiff_t(datos_->pitch) == ptrdiff_t(ancho_) * 2; }

private:
    GESuperficie* superficie_;
    GEDatosSuperficie* datos_ = nullptr;
    bool bloqueada_ = false, valida_ = false;
    int32_t x_ = 0, y_ = 0, ancho_ = 0, alto_ = 0;
};

} // namespace

bool GEFondoGuardado::Copia(GEAreaDibujo& area, std::vector<uint16_t>& px, bool leer) const {
    FilasArea f(area);
    if (!f.Valida()) return false;
    const size_t w = size_t(f.Ancho());
    if (leer) px.resize(w * size_t(f.Alto()));
    if (px.size() != w * size_t(f.Alto())) return false;
    if (f.Contiguas()) {
        if (leer)
            std::memcpy(px.data(), f.Fila(0), px.size() * 2);
        else
            std::memcpy(f.Fila(0), px.data(), px.size() * 2);
        return true;
    }
    for (int32_t j = 0; j < f.Alto(); j++) {
        uint16_t* fila = f.Fila(j);
        uint16_t* kept = px.data() + size_t(j) * w;
        if (leer)
            std::memcpy(kept, fila, w * 2);
        else
            std::memcpy(fila, kept, w * 2);
    }
    return true;
}

bool GEFondoGuardado::Llena(GEAreaDibujo& area, uint16_t color) const {
    FilasArea f(area);
    if (!f.Valida()) return false;
    for (int32_t j = 0; j < f.Alto(); j++) {
        uint16_t* fila = f.Fila(j);
        for (int32_t i = 0; i < f.Ancho(); i++) fila[i] = color;
    }
    return true;
}

bool GEFondoGuardado::Iguales(GEAreaDibujo& area, const std::vector<uint16_t>& px) const {
    FilasArea f(area);
    const size_t w = size_t(f.Ancho());
    if (!f.Valida() || px.size() != w * size_t(f.Alto())) return false;
    for (int32_t j = 0; j < f.Alto(); j++)
        if (std::memcmp(f.Fila(j), px.data() + size_t(j) * w, w * 2) != 0) return false;
    return true;
}

void GEFondoGuardado::ClaveArea(const GEAreaDibujo& area, const FuncionClave& clave, std::vector<uint8_t>& out) const {
    out.clear();
    const int32_t geometria[4] = {area.x, area.y, area.ancho, area.alto};
    PonClave(out, geometria);
    clave(out);
}

void GEFondoGuardado::Olvida() {
    estado = NADA;
    claveGuardada.clear();
    pixeles.clear();
    previos.clear();
}

void GEFondoGuardado::Dibuja(GEAreaDibujo& area, const FuncionClave& clave, const FuncionDibujo& dibuja) {
    if (!activo) {
        Olvida();
        dibuja();
        return;
    }
    ClaveArea(area, clave, claveNueva);
    const bool igual = estado != NADA && claveNueva == claveGuardada;
    if (igual && estado == GUARDADO && Copia(area, pixeles, false)) {
        puestos++;
        return;
    }
    if (igual && estado == ESTABLE) {
        Guarda(area, clave, dibuja);
        return;
    }
    dibuja();
    if (igual && estado == DEPENDIENTE) return;
    // Kept for the next frame only when the drawing changed none of its inputs.
    ClaveArea(area, clave, claveDespues);
    if (claveDespues == claveNueva) {
        claveGuardada.swap(claveNueva);
        estado = ESTABLE;
    } else {
        estado = NADA;
    }
}

void GEFondoGuardado::Guarda(GEAreaDibujo& area, const FuncionClave& clave, const FuncionDibujo& dibuja) {
    // The inputs are claveGuardada's, which a drawing leaves as they are: drawing again over two
    // fills gives what one drawing over the area's pixels would, wherever the two agree.
    estado = NADA;
    if (!Copia(area, previos, true)) {
        dibuja();
        return;
    }
    bool fijo = Llena(area, 0x0000);
    dibuja();
    fijo = fijo && Copia(area, pixeles, true);
    ClaveArea(area, clave, claveDespues);
    fijo = fijo && claveDespues == claveGuardada && Llena(area, 0xFFFF);
    if (fijo) {
        dibuja();
        ClaveArea(area, clave, claveDespues);
        fijo = claveDespues == claveGuardada;
    }
    if (fijo && Iguales(area, pixeles)) {
        estado = GUARDADO;
        guardados++;
        return;
    }
    // Some pixel keeps or blends what lay there: drawn over the area's own pixels.
    Copia(area, previos, false);
    dibuja();
    ClaveArea(area, clave, claveDespues);
    if (fijo && claveDespues == claveGuardada) estado = DEPENDIENTE;
    pixeles.clear();
}
