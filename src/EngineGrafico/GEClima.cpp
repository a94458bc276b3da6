// Snow and rain of a view.
#include "EngineGrafico/GEClima.h"

#include "EngineGrafico/GEVista.h"
#include "EngineGrafico/ServiciosEscena.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/PixelesRGB565.h"
#include "Sonido/AmbienteTormenta.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

const int32_t kPasoNieve[7] = {-3, -2, -1, 0, 1, 2, 3};
const int32_t kPasoLluvia[7] = {-5, -4, -3, 0, 3, 4, 5};
const int32_t kVelocidadLluvia[4] = {9, 11, 13, 15};

const int8_t kInclinacionLluvia[7][8] = {
    {0, 0, -1, -1, -2, -2, -3, -3}, {0, 0, -1, -1, -1, -2, -2, -2}, {0, 0, 0, 0, -1, -1, -1, -1},
    {0, 0, 0, 0, 0, 0, 0, 0},       {0, 0, 0, 0, 1, 1, 1, 1},       {0, 0, 1, 1, 1, 2, 2, 2},
    {0, 0, 1, 1, 2, 2, 3, 3},
};

const uint16_t kColoresLluvia[12][8] = {
    {0x638F, 0x638F, 0x6C75, 0x638F, 0x6C75, 0xAE3C, 0xF7BE, 0x6C75},
    {0x3A49, 0x3A49, 0x5BF3, 0x4A8B, 0x5BD2, 0x9599, 0xAE3B, 0x5BD2},
    {0x638F, 0x638F, 0x6C75, 0x638F, 0x6C75, 0xAE3C, 0xF7BE, 0x6C75},
    {0x3A49, 0x3A49, 0x5BF3, 0x4A8B, 0x5BD1, 0x9599, 0xAE3B, 0x5BD2},
    {0x638F, 0x638F, 0x6C73, 0x638F, 0x6C73, 0xAE39, 0xE73C, 0x6C73},
    {0x3A49, 0x3A49, 0x5BF1, 0x4A8B, 0x5BD1, 0x9597, 0xAE37, 0x5BD1},
    {0x638F, 0x638F, 0x6C73, 0x638F, 0x6C73, 0xAE3A, 0xEF5D, 0x6C73},
    {0x3A49, 0x3A49, 0x5BF1, 0x4A8B, 0x5BD1, 0x9597, 0xAE39, 0x5BD1},
    {0x7BCF, 0x8430, 0x94B2, 0xAD55, 0xBDF7, 0xEF5D, 0xB5B6, 0xA514},
    {0x6B4D, 0x7BCF, 0x8430, 0x9CD3, 0xAD75, 0xDEFB, 0xA534, 0x9492},
    {0x5ACB, 0x6B4D, 0x7BCF, 0x8C71, 0xA514, 0xCE79, 0x94B2, 0x8410},
    {0x4228, 0x528A, 0x5AEB, 0x738E, 0x8430, 0xB5B6, 0x7BEF, 0x6B4D},
};

int32_t Envuelto(int32_t v, int32_t n) {
    if (n <= 0) return 0;
    v %= n;
    return v < 0 ? v + n : v;
}

// A shift in pixels kept within (-n, n), 0 when it is not a number: as good as the shift itself for
// positions wrapped into n, and safe to turn into an integer.
float DentroDeRegion(float v, int32_t n) {
    if (!(v == v) || n <= 0) return 0.0f;
    const float r = std::fmod(v, float(n));
    return r == r ? r : 0.0f;
}

int32_t PasoDeriva(int32_t nivel, int32_t signo) {
    int32_t p = signo > 0 ? (nivel >> 4) : 6 - (nivel >> 4);
    return std::clamp(p, 0, 6);
}

} // namespace

// ---- shared ----

void GEClimaBase::Prepara(AmbienteTormenta* a, int32_t div, int32_t w, int32_t h, const char* semilla) {
    azar.reset(new (std::nothrow) Aleatorio());
    if (azar) azar->SetSemillaNombre(semilla);
    divisor = div;
    ambiente = a;
    ancho = std::max(w, 0);
    alto = std::max(h, 0);
    camaraX = camaraY = desplX = desplY = 0.0f;
    intensidad = ambiente && ambiente->GetIntensidad() > 0.0f ? std::min(ambiente->GetIntensidad(), 1.0f) : 0.0f;
}

void GEClimaBase::LiberaBase() {
    azar.reset();
    cuenta = visibles = 0;
    preparado = 0;
}

int32_t GEClimaBase::CuentaRegion() const {
    if (divisor <= 0 || !azar) return 0;
    return int32_t(int64_t(ancho) * int64_t(alto) / divisor);
}

void GEClimaBase::SetRegion(int32_t w, int32_t h) {
    if (!preparado || (w == ancho && h == alto)) return;
    ancho = std::max(w, 0);
    alto = std::max(h, 0);
    Regenera();
}

void GEClimaBase::SetCamara(float x, float y, float zoom) {
    if (!preparado) return;
    // Owed shifts pile up while nothing takes them, kept within the region: a whole region is no shift.
    desplX = DentroDeRegion(desplX + (x - camaraX) * zoom, ancho);
    desplY = DentroDeRegion(desplY + (y - camaraY) * zoom, alto);
    camaraX = x;
    camaraY = y;
}

void GEClimaBase::GetDesplazamiento(float x, float y, float zoom, int32_t& dx, int32_t& dy) const {
    dx = int32_t(DentroDeRegion(desplX + (x - camaraX) * zoom, ancho));
    dy = int32_t(DentroDeRegion(desplY + (y - camaraY) * zoom, alto));
}

void GEClimaBase::TomaDesplazamiento(int32_t& dx, int32_t& dy) {
    dx = int32_t(desplX);
    dy = int32_t(desplY);
    desplX = desplY = 0.0f;
}

bool GEClimaBase::LeeTormenta() {
    float viento = 0.0f;
    if (ambiente) {
        // Kept within their ranges (NaN as 0) before they become counts and levels.
        intensidad = ambiente->GetIntensidad() > 0.0f ? std::min(ambiente->GetIntensidad(), 1.0f) : 0.0f;
        viento = ambiente->GetViento() > -1.0f ? std::min(ambiente->GetViento(), 1.0f) : -1.0f;
        if (!(ambiente->GetViento() == ambiente->GetViento())) viento = 0.0f;
    }
    objetivo = int32_t((viento + 1.0f) * 48.0f);
    visibles = std::clamp(int32_t(float(cuenta) * intensidad), 0, cuenta);
    return visibles > 0 && cuenta > 0;
}

void GEClimaBase::Envuelve(int32_t& x, int32_t& y) const {
    x = Envuelto(x, ancho);
    y = Envuelto(y, alto);
}

// ---- snow ----

int GENieve::Init(AmbienteTormenta* a, int32_t div, int32_t w, int32_t h) {
    Libera();
    Prepara(a, div, w, h, "NIEVE");
    for (int i = 0; i < 256; i++) {
        double t = double(i) * 0.09817477;
        vaivenX[i] = int32_t(std::sin(t + 0.29) * 12.17);
        vaiven2[i] = int32_t(std::sin(t + 1.95) * 16.15);
    }
    Regenera();
    preparado = 1;
    return 0;
}

void GENieve::Libera() {
    copos.reset();
    LiberaBase();
}

void GENieve::Regenera() {
    copos.reset();
    cuenta = CuentaRegion();
    if (cuenta > 0) copos.reset(new (std::nothrow) CopoNieve[size_t(cuenta)]);
    if (!copos) cuenta = 0;
    visibles = std::clamp(int32_t(float(cuenta) * intensidad), 0, cuenta);
    for (int32_t i = 0; i < cuenta; i++) {
        CopoNieve& c = copos[i];
        c.x = int16_t(azar->Next() % (ancho + 1));
        c.y = int16_t(azar->Next() % (alto + 1));
        c.fase = int16_t(azar->Next() & 255);
        c.pequeno = uint8_t(azar->Next() & 1);
        c.deriva = 48;
    }
}

void GENieve::Update(int32_t flags) {
    if (!preparado || !LeeTormenta()) return;
    int32_t signo = (flags & 1) ? 1 : -1;
    int32_t dx = 0, dy = 0;
    TomaDesplazamiento(dx, dy);
    for (int32_t i = 0; i < visibles; i++) {
        CopoNieve& c = copos[i];
        int32_t cx = c.x - dx, cy = c.y - dy;
        Envuelve(cx, cy);
        c.x = int16_t(cx);
        c.y = int16_t(cy);
        int32_t cambio = int32_t((std::sin(30.0 * double(c.y)) + 0.5) * 5.0) + 2;
        int32_t nivel = c.deriva;
        if (nivel > objetivo)
            nivel -= cambio;
        else if (nivel < objetivo)
            nivel += cambio;
        c.deriva = int16_t(std::clamp(nivel, -32768, 32767));
        c.fase = int16_t((c.fase + 1) & 255);
        int32_t x = c.x + kPasoNieve[PasoDeriva(c.deriva, signo)] + signo;
        int32_t y = c.y + azar->Next() % 3 + 1;
        // Kept within the region between draws too, so a long run without drawing cannot overflow.
        Envuelve(x, y);
        c.x = int16_t(x);
        c.y = int16_t(y);
    }
}

void GENieve::Draw(GEAreaDibujo& area, int32_t, float camX, float camY, float zoom) const {
    if (!preparado || visibles <= 0 || !copos) return;
    int32_t dx = 0, dy = 0;
    GetDesplazamiento(camX, camY, zoom, dx, dy);
    for (int32_t i = 0; i < visibles; i++) {
        const CopoNieve& c = copos[i];
        int32_t x = c.x - dx, y = c.y - dy;
        Envuelve(x, y);
        int32_t f = c.fase & 255;
        if (c.pequeno) {
            int32_t px = x + vaivenX[f], py = y;
            Envuelve(px, py);
            area.PutPixel(px, py, 0x8410, DIBUJO_SUMA);
            continue;
        }
        int32_t px = x + vaivenX[f] + vaiven2[int32_t(float(f) * 0.6f) & 255], py = y + 1;
        Envuelve(px, py);
        area.PutPixel(px, py, 0xC618, DIBUJO_SUMA);
        area.PutPixel(px - 1, py, 0x3186, DIBUJO_SUMA);
        area.PutPixel(px + 1, py, 0x3186, DIBUJO_SUMA);
        area.PutPixel(px, py - 1, 0x3186, DIBUJO_SUMA);
        area.PutPixel(px, py + 1, 0x3186, DIBUJO_SUMA);
    }
}

// ---- rain ----

int GELluvia::Init(AmbienteTormenta* a, GEVista* v, int32_t s, int32_t div, int32_t w, int32_t h) {
    Libera();
    Prepara(a, div, w, h, "LLUVIA");
    vista = v;
    sector = s;
    temporizador = 0.2f;
    Regenera();
    preparado = 1;
    return 0;
}

void GELluvia::Libera() {
    gotas.reset();
    LiberaBase();
}

void GELluvia::Regenera() {
    gotas.reset();
    cuenta = CuentaRegion();
    if (cuenta > 0) gotas.reset(new (std::nothrow) GotaLluvia[size_t(cuenta)]);
    if (!gotas) cuenta = 0;
    visibles = std::clamp(int32_t(float(cuenta) * intensidad), 0, cuenta);
    for (int32_t i = 0; i < cuenta; i++) {
        GotaLluvia& g = gotas[i];
        g.fila = uint8_t(azar->Next() % 12);
        int32_t e = azar->Next();
        g.tamano = uint8_t(e & 3);
        g.velocidad = uint8_t(kVelocidadLluvia[g.tamano]);
        g.x = int16_t(azar->Next() % (ancho + 1));
        g.y = int16_t(azar->Next() % (alto + 1));
        g.deriva = 48;
        g.pasoX = 0;
    }
}

void GELluvia::Update(int32_t flags) {
    if (!preparado || !LeeTormenta()) return;
    int32_t signo = (flags & 1) ? 1 : -1;
    int32_t dx = 0, dy = 0;
    TomaDesplazamiento(dx, dy);
    for (int32_t i = 0; i < visibles; i++) {
        GotaLluvia& g = gotas[i];
        int32_t gx = g.x - dx, gy = g.y - dy;
        Envuelve(gx, gy);
        g.x = int16_t(gx);
        g.y = int16_t(gy);
        int32_t nivel = g.deriva;
        if (nivel < objetivo)
            nivel = std::min(nivel + 6, objetivo);
        else if (nivel > objetivo)
            nivel = std::max(nivel - 6, objetivo);
        g.deriva = int16_t(nivel);
        g.pasoX = int8_t(kPasoLluvia[PasoDeriva(nivel, signo)]);
        int32_t x = g.x + g.pasoX + azar->Next() % 6 - 3;
        int32_t y = g.y + g.velocidad + azar->Next() % 5;
        Envuelve(x, y);
        g.x = int16_t(x);
        g.y = int16_t(y);
    }
    if (visibles < 6) return;
    temporizador -= intensidad * 0.8f + 0.2f;
    while (temporizador <= 0.0f) {
        temporizador += 0.2f;
        int32_t i = azar->Next() % visibles;
        ServiciosEscena* s = GetServiciosEscena();
        if (!s || !vista) continue;
        float esc = vista->escala != 0.0f ? vista->escala : 1.0f;
        Vec2 p{vista->origen.x + float(gotas[i].x) / esc, vista->origen.y + float(gotas[i].y) / esc};
        if (s->SalpicaLluvia(sector, vista->proyeccion, p)) {
            gotas[i].y = 0;
            salpicaduras++;
        }
    }
}

void GELluvia::Draw(GEAreaDibujo& area, int32_t flags, float camX, float camY, float zoom) const {
    if (!preparado || visibles <= 0 || !gotas) return;
    int32_t dx = 0, dy = 0;
    GetDesplazamiento(camX, camY, zoom, dx, dy);
    int32_t signo = (flags & 1) ? 1 : -1;
    for (int32_t i = 0; i < visibles; i++) {
        const GotaLluvia& g = gotas[i];
        int32_t x = g.x - dx, y = g.y - dy;
        Envuelve(x, y);
        int32_t paso = PasoDeriva(g.deriva, signo);
        const uint16_t* colores = kColoresLluvia[g.fila % 12];
        for (int32_t j = g.tamano & 3; j < 8; j++)
            area.PutPixel(x + kInclinacionLluvia[paso][j], y + j, colores[j], DIBUJO_MEDIO);
    }
}
