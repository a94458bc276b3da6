// Snow and rain of a view.
#include "EngineGrafico/GEClima.h"

#include "EngineGrafico/GEVista.h"
#include "EngineGrafico/ServiciosEscena.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/PixelesRGB565.h"
#include "Sonido/AmbienteTormenta.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <new>

namespace {

// Sideways pixels per tick, indexed by PasoDeriva; entry 3 is calm air.
const int32_t kPasoNieve[7] = {-3, -2, -1, 0, 1, 2, 3};
// The rain's counterpart. Serializa also accepts a saved pasoX only if it is one of these values,
// so a change here makes older saves fail.
const int32_t kPasoLluvia[7] = {-5, -4, -3, 0, 3, 4, 5};
// Pixels fallen per tick, indexed by tamano; a load rejects a drop whose speed does not match its
// size.
const int32_t kVelocidadLluvia[4] = {9, 11, 13, 15};

// One row per PasoDeriva result, one column per pixel down the drop: the x offset that leans the
// streak the way it travels. Row 3 is vertical.
const int8_t kInclinacionLluvia[7][8] = {
    {0, 0, -1, -1, -2, -2, -3, -3}, {0, 0, -1, -1, -1, -2, -2, -2}, {0, 0, 0, 0, -1, -1, -1, -1},
    {0, 0, 0, 0, 0, 0, 0, 0},       {0, 0, 0, 0, 1, 1, 1, 1},       {0, 0, 1, 1, 1, 2, 2, 2},
    {0, 0, 1, 1, 2, 2, 3, 3},
};

// RGB565 colours, one row per fila and one column per pixel down the drop. The 12 rows match the
// modulus in Regenera and the limit checked on a load.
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

// Brings v into [0, n). The C++ remainder keeps the sign of v, so -3 with n = 10 gives -3 and then
// 7. An empty region gives 0 instead of a division by zero.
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
    // An infinite v passes the first test, but its fmod is NaN and is caught here.
    return r == r ? r : 0.0f;
}

// Turns a drift level of 0 to 96 into a table index of 0 to 6, mirrored when signo is negative:
// level 80 gives 5, or 1 mirrored, and the calm level 48 gives 3 both ways. The clamp is needed
// for snow, whose level can step outside 0 to 96.
int32_t PasoDeriva(int32_t nivel, int32_t signo) {
    int32_t p = signo > 0 ? (nivel >> 4) : 6 - (nivel >> 4);
    return std::clamp(p, 0, 6);
}

} // namespace

// ---- shared ----

void GEClimaBase::Prepara(AmbienteTormenta* a, int32_t div, int32_t w, int32_t h, const char* semilla) {
    // If this allocation fails, CuentaRegion returns 0, so Regenera makes no positions and never
    // draws from a null generator.
    azar.reset(new (std::nothrow) Aleatorio());
    if (azar) azar->SetSemillaNombre(semilla);
    divisor = div;
    ambiente = a;
    ancho = std::max(w, 0);
    alto = std::max(h, 0);
    camaraX = camaraY = desplX = desplY = 0.0f;
    // The comparison is false for NaN, so a bad reading becomes 0, as does a null ambiente.
    intensidad = ambiente && ambiente->GetIntensidad() > 0.0f ? std::min(ambiente->GetIntensidad(), 1.0f) : 0.0f;
}

void GEClimaBase::LiberaBase() {
    azar.reset();
    cuenta = visibles = 0;
    // Clearing this makes SetRegion, SetCamara, Update and Draw return at once until Init or a
    // good load sets it again.
    preparado = 0;
}

// One position for each divisor pixels of region: 640 x 480 with a divisor of 1000 gives 307. The
// product is taken in 64 bits so that large sides cannot overflow it.
int32_t GEClimaBase::CuentaRegion() const {
    if (divisor <= 0 || !azar) return 0;
    return int32_t(int64_t(ancho) * int64_t(alto) / divisor);
}

void GEClimaBase::SetRegion(int32_t w, int32_t h) {
    // An unchanged size keeps the current pattern. A new one remakes every position from wherever
    // the generator stands, without seeding it again.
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

// The same sum as SetCamara but without storing it, so a draw between ticks can follow the camera
// and leave the state as it was.
void GEClimaBase::GetDesplazamiento(float x, float y, float zoom, int32_t& dx, int32_t& dy) const {
    dx = int32_t(DentroDeRegion(desplX + (x - camaraX) * zoom, ancho));
    dy = int32_t(DentroDeRegion(desplY + (y - camaraY) * zoom, alto));
}

void GEClimaBase::TomaDesplazamiento(int32_t& dx, int32_t& dy) {
    dx = int32_t(desplX);
    dy = int32_t(desplY);
    // Cleared so that the next tick does not apply the same camera move twice.
    desplX = desplY = 0.0f;
}

// One path serves both directions: the fields are copied into locals, which the stream writes or
// overwrites. A load reaches the fields only after the checks below.
int GEClimaBase::SerializaBase(int grabar, StreamGrabacion* s, int32_t bytes) {
    uint8_t p = preparado;
    s->SerializaUint8(grabar, p);
    if (s->HayError()) return 1;
    if (!grabar && p > 1) {
        s->MarcaError("a weather's prepared byte above 1");
        return 1;
    }
    if (!p) {
        if (!grabar) preparado = 0;
        return 0;
    }
    float cx = camaraX, cy = camaraY, dx = desplX, dy = desplY, i = intensidad;
    int32_t w = ancho, h = alto, d = divisor, n = cuenta, v = visibles, o = objetivo;
    Aleatorio a;
    // The generator is also handled as a copy, so a failed load leaves the live one where it was.
    if (azar) a = *azar;
    s->SerializaFloat(grabar, cx);
    s->SerializaFloat(grabar, cy);
    s->SerializaFloat(grabar, dx);
    s->SerializaFloat(grabar, dy);
    s->SerializaInt32(grabar, w);
    s->SerializaInt32(grabar, h);
    s->SerializaInt32(grabar, d);
    s->SerializaInt32(grabar, n);
    s->SerializaInt32(grabar, v);
    s->SerializaFloat(grabar, i);
    s->SerializaInt32(grabar, o);
    if (s->HayError() || a.Serializa(grabar, s) != 0 || s->HayError()) return 1;
    if (grabar) return 0;
    // A shift is kept within the region (none without one); positions are 16-bit.
    auto dentro = [](float f, int32_t r) { return std::isfinite(f) && (r > 0 ? std::fabs(f) < float(r) : f == 0.0f); };
    const char* fallo = nullptr;
    // Sides stop at 32767 because positions are stored as int16_t.
    if (!std::isfinite(cx) || !std::isfinite(cy) || w < 0 || w > 32767 || h < 0 || h > 32767 || !dentro(dx, w) ||
        !dentro(dy, h))
        fallo = "a weather's camera or region out of range";
    else if (d != divisor || d <= 0)
        fallo = "a weather of another kind";
    else if ((n != 0 && int64_t(n) != int64_t(w) * int64_t(h) / d) || int64_t(n) * bytes > s->GetRestante())
        fallo = "a weather count other than its region's";
    else if (v < 0 || v > n || !(i >= 0.0f && i <= 1.0f) || o < 0 || o > 96 || !a.IsInicializado())
        fallo = "a weather's storm readings out of range";
    if (fallo) {
        s->MarcaError(fallo);
        return 1;
    }
    if (!azar) azar.reset(new (std::nothrow) Aleatorio());
    if (!azar) {
        s->MarcaError("no memory for the weather");
        return 1;
    }
    *azar = a;
    preparado = 1;
    camaraX = cx;
    camaraY = cy;
    desplX = dx;
    desplY = dy;
    ancho = w;
    alto = h;
    cuenta = n;
    visibles = v;
    intensidad = i;
    objetivo = o;
    return 0;
}

bool GEClimaBase::LeeTormenta() {
    float viento = 0.0f;
    if (ambiente) {
        // Kept within their ranges (NaN as 0) before they become counts and levels.
        intensidad = ambiente->GetIntensidad() > 0.0f ? std::min(ambiente->GetIntensidad(), 1.0f) : 0.0f;
        // NaN comes out of this line as -1, full wind to one side, so the next line has to turn it
        // into calm.
        viento = ambiente->GetViento() > -1.0f ? std::min(ambiente->GetViento(), 1.0f) : -1.0f;
        if (!(ambiente->GetViento() == ambiente->GetViento())) viento = 0.0f;
    }
    // Maps wind from -1..1 to a level of 0..96: -1 gives 0, calm gives 48 and 1 gives 96.
    objetivo = int32_t((viento + 1.0f) * 48.0f);
    // The visible ones are the first of the array: 307 at intensity 0.5 shows 153. The clamp keeps
    // the index valid if the float product rounds above cuenta.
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
    // The angle step is 2π/64, so the 256 entries hold four whole periods and vaivenX repeats
    // smoothly when fase wraps from 255 to 0. The values reach 12 and 16 pixels either way.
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

// Makes all flakes, not just the visible ones, so that a rising intensity finds them ready. Each
// flake takes four numbers from the generator in a fixed order; adding or reordering a draw
// changes the whole pattern.
void GENieve::Regenera() {
    copos.reset();
    cuenta = CuentaRegion();
    if (cuenta > 0) copos.reset(new (std::nothrow) CopoNieve[size_t(cuenta)]);
    // A failed allocation is not an error here: the count drops to 0 and nothing is drawn.
    if (!copos) cuenta = 0;
    visibles = std::clamp(int32_t(float(cuenta) * intensidad), 0, cuenta);
    for (int32_t i = 0; i < cuenta; i++) {
        CopoNieve& c = copos[i];
        // Gives 0 to ancho inclusive, the same bounds Serializa accepts. Envuelve later turns
        // ancho itself into 0.
        c.x = int16_t(azar->Next() % (ancho + 1));
        c.y = int16_t(azar->Next() % (alto + 1));
        c.fase = int16_t(azar->Next() & 255);
        c.pequeno = uint8_t(azar->Next() & 1);
        c.deriva = 48;
    }
}

int GENieve::Serializa(int grabar, StreamGrabacion* s) {
    // 9 is the saved size of a flake: four 16-bit values and one byte. It must follow any change
    // to the loop below.
    if (SerializaBase(grabar, s, 9) != 0) {
        if (!grabar) Libera();
        return 1;
    }
    if (!preparado) {
        if (!grabar) Libera();
        return 0;
    }
    if (!grabar) {
        copos.reset(cuenta > 0 ? new (std::nothrow) CopoNieve[size_t(cuenta)] : nullptr);
        if (cuenta > 0 && !copos) {
            s->MarcaError("no memory for the snow");
            Libera();
            return 1;
        }
    }
    for (int32_t i = 0; i < cuenta && !s->HayError(); i++) {
        CopoNieve& c = copos[i];
        s->SerializaInt16(grabar, c.x);
        s->SerializaInt16(grabar, c.y);
        s->SerializaInt16(grabar, c.fase);
        s->SerializaInt16(grabar, c.deriva);
        s->SerializaUint8(grabar, c.pequeno);
        // deriva needs no check, as PasoDeriva clamps whatever level it is given.
        if (!grabar && !s->HayError() &&
            (c.x < 0 || c.x > ancho || c.y < 0 || c.y > alto || c.fase < 0 || c.fase > 255 || c.pequeno > 1))
            s->MarcaError("a snow flake out of its region");
    }
    if (s->HayError()) {
        if (!grabar) Libera();
        return 1;
    }
    return 0;
}

void GENieve::Update(int32_t flags) {
    if (!preparado || !LeeTormenta()) return;
    // Bit 0 of flags picks the side: it mirrors the drift index and sets the constant one-pixel
    // push below.
    int32_t signo = (flags & 1) ? 1 : -1;
    int32_t dx = 0, dy = 0;
    TomaDesplazamiento(dx, dy);
    for (int32_t i = 0; i < visibles; i++) {
        CopoNieve& c = copos[i];
        int32_t cx = c.x - dx, cy = c.y - dy;
        Envuelve(cx, cy);
        c.x = int16_t(cx);
        c.y = int16_t(cy);
        // Works out to 0 to 9 depending on the flake's height, so flakes answer a change of wind
        // at different rates. The level may pass the target, 50 going to 45 for a target of 48,
        // and then swings back.
        int32_t cambio = int32_t((std::sin(30.0 * double(c.y)) + 0.5) * 5.0) + 2;
        int32_t nivel = c.deriva;
        if (nivel > objetivo)
            nivel -= cambio;
        else if (nivel < objetivo)
            nivel += cambio;
        c.deriva = int16_t(std::clamp(nivel, -32768, 32767));
        c.fase = int16_t((c.fase + 1) & 255);
        // Even in calm air the table step of 0 leaves signo, so the flake moves one pixel sideways
        // per tick.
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
            // The sway is added only for drawing and never stored, so it does not build up in c.x.
            int32_t px = x + vaivenX[f], py = y;
            Envuelve(px, py);
            area.PutPixel(px, py, 0x8410, DIBUJO_SUMA);
            continue;
        }
        // A large flake adds a second sway read at 0.6 of the phase, entry 60 for phase 100, and
        // is drawn as a cross with a bright centre and dimmer arms.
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
    // One full step, inside the range a load accepts, so a rain saved before its first tick can be
    // read back.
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
        // The size also fixes the speed: 0 falls 9 pixels per tick and 3 falls 15, before the
        // random part.
        g.tamano = uint8_t(e & 3);
        g.velocidad = uint8_t(kVelocidadLluvia[g.tamano]);
        g.x = int16_t(azar->Next() % (ancho + 1));
        g.y = int16_t(azar->Next() % (alto + 1));
        g.deriva = 48;
        g.pasoX = 0;
    }
}

int GELluvia::Serializa(int grabar, StreamGrabacion* s) {
    // 10 is the saved size of a drop: four single bytes and three 16-bit values.
    if (SerializaBase(grabar, s, 10) != 0) {
        if (!grabar) Libera();
        return 1;
    }
    if (!preparado) {
        if (!grabar) Libera();
        return 0;
    }
    // Read into locals so that the timer is checked before it replaces the current one.
    float t = temporizador;
    uint32_t n = salpicaduras;
    s->SerializaFloat(grabar, t);
    s->SerializaUint32(grabar, n);
    // The splash timer is left above 0 and at most one step by every tick.
    if (!grabar && !s->HayError() && !(t > 0.0f && t <= 0.2f)) s->MarcaError("a rain's splash timer out of range");
    if (!grabar && !s->HayError()) {
        temporizador = t;
        salpicaduras = n;
        gotas.reset(cuenta > 0 ? new (std::nothrow) GotaLluvia[size_t(cuenta)] : nullptr);
        if (cuenta > 0 && !gotas) s->MarcaError("no memory for the rain");
    }
    for (int32_t i = 0; i < cuenta && !s->HayError(); i++) {
        GotaLluvia& g = gotas[i];
        s->SerializaUint8(grabar, g.fila);
        s->SerializaUint8(grabar, g.tamano);
        s->SerializaInt8(grabar, g.pasoX);
        s->SerializaUint8(grabar, g.velocidad);
        s->SerializaInt16(grabar, g.deriva);
        s->SerializaInt16(grabar, g.x);
        s->SerializaInt16(grabar, g.y);
        if (grabar || s->HayError()) continue;
        const bool paso = std::find(std::begin(kPasoLluvia), std::end(kPasoLluvia), g.pasoX) != std::end(kPasoLluvia);
        if (g.fila >= 12 || g.tamano > 3 || g.velocidad != kVelocidadLluvia[g.tamano] || !paso || g.deriva < 0 ||
            g.deriva > 96 || g.x < 0 || g.x > ancho || g.y < 0 || g.y > alto)
            s->MarcaError("a rain drop out of range");
    }
    if (s->HayError()) {
        if (!grabar) Libera();
        return 1;
    }
    return 0;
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
    // The number of splash attempts grows with the storm: each costs 0.2, so intensity 0.5 takes
    // off 0.6 and allows about three per tick, and intensity 1 about five.
    temporizador -= intensidad * 0.8f + 0.2f;
    while (temporizador <= 0.0f) {
        temporizador += 0.2f;
        // Drawn before the checks below, so the generator advances equally whether or not there is
        // a scene or view to splash in.
        int32_t i = azar->Next() % visibles;
        ServiciosEscena* s = GetServiciosEscena();
        if (!s || !vista) continue;
        float esc = vista->escala != 0.0f ? vista->escala : 1.0f;
        // From view pixels to world units: pixel 100 at scale 2 with the origin at 30 is 80. A
        // scale of 0 was replaced by 1 to avoid dividing by it.
        Vec2 p{vista->origen.x + float(gotas[i].x) / esc, vista->origen.y + float(gotas[i].y) / esc};
        if (s->SalpicaLluvia(sector, vista->proyeccion, p)) {
            // A drop that splashed starts again from the top.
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
        // Worked out from the flags of this draw rather than from the stored pasoX, so the lean
        // follows the side asked for now.
        int32_t paso = PasoDeriva(g.deriva, signo);
        const uint16_t* colores = kColoresLluvia[g.fila % 12];
        // Starting at tamano shortens the streak from its top: size 0 draws 8 pixels and size 3,
        // the fastest, only 5.
        for (int32_t j = g.tamano & 3; j < 8; j++)
            area.PutPixel(x + kInclinacionLluvia[paso][j], y + j, colores[j], DIBUJO_MEDIO);
    }
}
