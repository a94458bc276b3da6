// Sliders.
#include "Ventanas/V_Deslizador.h"

#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GEFuente.h"
#include "Ventanas/GestorVentanas.h"
#include "utils/TablaCadenas.h"

#include <cmath>
#include <cstdint>
#include <new>

namespace {

// A real value truncated toward zero into an int32, saturating instead of overflowing.
int32_t TruncaEntero(double v) {
    // Only NaN differs from itself; it becomes 0, because converting it to an integer is
    // undefined.
    if (!(v == v)) return 0;
    // The limits are tested before the cast, since casting a double outside the int32 range is
    // undefined: 3e9 gives INT32_MAX.
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return int32_t(v);
}

int32_t Satura(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v); }

} // namespace

// Frees the earlier labels and window, then derives the track from the sizes given. The range
// starts empty and the thumb's rectangle blank, so SetRango has to follow before the thumb can be
// drawn or hit.
int V_Deslizador::Init(int32_t ancho, int32_t alto, int32_t marg, int32_t anchoP, int32_t altoP, int32_t despl) {
    Free();
    arrastrando = false;
    activo = true;
    minimo = maximo = rango = valor = 0;
    etiquetas = nullptr;
    numEtiquetas = 0;
    imagenPulgar = nullptr;
    rectPulgar = {};
    anchoVentana = ancho;
    altoVentana = alto;
    margen = marg;
    anchoPulgar = anchoP;
    altoPulgar = altoP;
    desplazamientoEtiqueta = despl;
    if (vertical_) {
        // The track is the path of the thumb's centre, so half a thumb is kept free at each end.
        // With a height of 100, a margin of 5 and a thumb of 10, it starts at 10 and is 80 long.
        inicioPista = margen + altoPulgar / 2;
        largoPista = altoVentana - 2 * margen - altoPulgar;
    } else {
        inicioPista = margen + anchoPulgar / 2;
        largoPista = anchoVentana - 2 * margen - anchoPulgar;
    }
    int error = V_Ventana::Init(0, nullptr, nullptr);
    if (error == 0) resaltado = false;
    return error;
}

int V_DeslizadorV::Init(int32_t ancho, int32_t alto, int32_t marg, int32_t anchoP, int32_t altoP) {
    return V_Deslizador::Init(ancho, alto, marg, anchoP, altoP, 0);
}

void V_Deslizador::Free() {
    // Only the array of pointers is deleted here; the strings came from the string table.
    delete[] etiquetas;
    etiquetas = nullptr;
    numEtiquetas = 0;
    V_Ventana::Free();
}

void V_Deslizador::SetPos(int32_t x, int32_t y) { SetRect({x, y, anchoVentana, altoVentana}); }

void V_Deslizador::SetRango(int32_t mn, int32_t mx, int32_t v) {
    minimo = mn;
    maximo = mx;
    // The difference is taken in 64 bits because two int32 limits can lie further apart than an
    // int32 holds. The limits must be stored before SetValor, which clamps against them.
    rango = Satura(int64_t(mx) - mn);
    SetValor(v);
}

void V_Deslizador::SetValor(int32_t v) {
    valor = v < minimo ? minimo : v > maximo ? maximo : v;
    RecalculaPulgar();
}

void V_Deslizador::RecalculaPulgar() {
    // The thumb moves in whole percents, and an empty range puts it at the start of the track.
    // Value 1 of 0 to 3 is 33%.
    int64_t pct = rango != 0 ? (int64_t(valor) - minimo) * 100 / rango : 0;
    // The single-precision hundredth: an exact product lands just below its integer.
    const double centesima = double(0.01f);
    // For a track of 80 that starts at 10, 50% gives just under 50, which truncates to 49.
    int32_t pos = TruncaEntero(double(largoPista) * double(pct) * centesima + double(inicioPista));
    if (vertical_) {
        rectPulgar = {anchoVentana / 2 - anchoPulgar / 2, pos - altoPulgar / 2, anchoPulgar, altoPulgar};
    } else {
        rectPulgar = {pos - anchoPulgar / 2, altoVentana / 2 - altoPulgar / 2, anchoPulgar, altoPulgar};
    }
}

void V_Deslizador::SetTextos(const uint32_t* ids, int32_t cuenta, GEFuente* fuente, int32_t color) {
    delete[] etiquetas;
    etiquetas = nullptr;
    numEtiquetas = 0;
    if (ids && cuenta > 0) {
        etiquetas = new (std::nothrow) const char*[size_t(cuenta)];
        if (etiquetas) {
            numEtiquetas = cuenta;
            // Without a string table the entries are null, and Draw shows no label for them.
            for (int32_t i = 0; i < cuenta; ++i)
                etiquetas[i] = g_TablaCadenas ? g_TablaCadenas->GetCadena(int32_t(ids[i])) : nullptr;
        }
    }
    fuenteEtiqueta = fuente;
    colorEtiqueta = color;
}

void V_Deslizador::OnMouseLeave() {
    resaltado = false;
    V_Ventana::OnMouseLeave();
}

void V_Deslizador::OnGanaFoco() {
    resaltado = true;
    tieneFoco = true;
}

void V_Deslizador::OnPierdeFoco() {
    resaltado = false;
    tieneFoco = false;
}

void V_Deslizador::OnMouse(int32_t contexto, const EventoInput& e) {
    const int32_t codigoMueve = vertical_ ? NOTIF_SLIDER_V_MUEVE : NOTIF_SLIDER_H_MUEVE;
    const int32_t codigoDcho = vertical_ ? NOTIF_SLIDER_V_SUELTA : NOTIF_SLIDER_H_SUELTA;
    if (activo) {
        const int32_t rx = e.a - rect.x, ry = e.b - rect.y;
        // Position along the track and the thumb's extent on that axis.
        const int32_t eje = vertical_ ? ry : rx;
        const int32_t inicioPulgar = vertical_ ? rectPulgar.y : rectPulgar.x;
        const int32_t largoPulgar = vertical_ ? rectPulgar.alto : rectPulgar.ancho;
        if (e.tipo == EVT_IZQ_ABAJO || e.tipo == EVT_IZQ_DOBLE) {
            // The far edges are exclusive, and the sums are made in 64 bits so that they cannot
            // overflow.
            bool enPulgar = rx >= rectPulgar.x && int64_t(rx) < int64_t(rectPulgar.x) + rectPulgar.ancho &&
                            ry >= rectPulgar.y && int64_t(ry) < int64_t(rectPulgar.y) + rectPulgar.alto;
            if (enPulgar) {
                arrastrando = true;
                // With the capture held, moves reach the slider even when the pointer leaves its
                // rectangle.
                if (gestor) gestor->SetCaptura(this);
            } else {
                // A page is a fifth of the range, but at least 1 so that small ranges still move.
                // Results truncate toward zero: with a range of 12 the step is 2.4, so from 5 a
                // page back gives 2 and a page forward gives 7.
                double paso = double(rango) * 0.2;
                if (paso < 1.0) paso = 1.0;
                // Only the position along the track counts: a press beside the thumb but level
                // with it changes nothing.
                if (eje < inicioPulgar) {
                    SetValor(TruncaEntero(double(valor) - paso));
                    if (padre) padre->OnNotificaHija(this, codigoMueve, 0);
                } else if (int64_t(eje) > int64_t(inicioPulgar) + largoPulgar) {
                    SetValor(TruncaEntero(double(valor) + paso));
                    if (padre) padre->OnNotificaHija(this, codigoMueve, 0);
                }
            }
        } else if (e.tipo == EVT_RATON_MOVIDO && arrastrando) {
            // An empty track has no position to follow: the value stays.
            if (largoPista > 0) {
                // Scales the pointer's distance from the track's start to the range. With a range
                // of 0 to 10, a track of 80 starting at 10 and the window at 0, the pointer at 53
                // gives 43 * 0.125 = 5.375.
                double f = double(int64_t(vertical_ ? e.b : e.a) - inicioPista - (vertical_ ? rect.y : rect.x)) *
                           (double(rango) / double(largoPista));
                double entera = std::trunc(f);
                int64_t v = int64_t(minimo) + TruncaEntero(entera);
                // Rounds up only above one half: 5.5 stays 5 and 5.625 becomes 6. Before the
                // track's start f is negative, and SetValor clamps the result to the minimum.
                if (f - entera > 0.5) v++;
                SetValor(Satura(v));
            }
            // Sent for every move of a drag, even when the value has not changed.
            if (padre) padre->OnNotificaHija(this, codigoMueve, 0);
        } else if (e.tipo == EVT_DCHO_ABAJO) {
            if (padre) padre->OnNotificaHija(this, codigoDcho, 0);
        } else if (e.tipo == EVT_IZQ_ARRIBA && arrastrando) {
            if (gestor) gestor->ReleaseCaptura(this);
            // The end of a drag reports the value once more; a release without a drag skips this
            // branch.
            if (padre) padre->OnNotificaHija(this, codigoMueve, 0);
            arrastrando = false;
        }
    }
    V_Ventana::OnMouse(contexto, e);
}

void V_Deslizador::Draw(GEAreaDibujo& area) {
    V_Ventana::Draw(area);
    GEAreaDibujo sub;
    PuntoVentana p;
    GetPosEnSuperficie(sub, area, p);
    ModoDibujo modo = activo ? (DIBUJO_NORMAL | DIBUJO_BRILLO) : (DIBUJO_MEDIO | DIBUJO_BRILLO);
    if (imagenPulgar)
        sub.DrawBitmap(rectPulgar.x, rectPulgar.y, imagenPulgar, 0, nullptr, modo, 32);
    else
        sub.DrawRect(rectPulgar, sub.GetColor(0, 0, 255), DIBUJO_NORMAL);
    if (vertical_) return;
    // Labels are indexed by the value itself: a negative value has none.
    if (valor < 0 || valor >= numEtiquetas || !etiquetas || !etiquetas[valor] || !fuenteEtiqueta) return;
    const char* t = etiquetas[valor];
    int32_t w = fuenteEtiqueta->GetAnchoTexto(t);
    // The label lies below the slider's own area, so it is drawn in the parent area, and the
    // difference of origins converts the coordinates. With sub.x 140, area.x 100, a width of 100
    // and a label 30 wide, x is 40 + 50 - 15 = 75.
    int32_t x = (sub.x - area.x) + sub.ancho / 2 - w / 2;
    int32_t y = (sub.y - area.y) + sub.alto + desplazamientoEtiqueta + fuenteEtiqueta->altoLinea +
                (fuenteEtiqueta->dobleByte ? 11 : 0);
    area.DrawTexto(*fuenteEtiqueta, x, y, uint16_t(colorEtiqueta), t, modo);
}
