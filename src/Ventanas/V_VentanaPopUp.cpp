// The confirmation pop-up.
#include "Ventanas/V_VentanaPopUp.h"

#include "LibreriaGrafica/GEFuente.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "Ventanas/GestorVentanas.h"
#include "Ventanas/ServiciosVentanas.h"
#include "utils/Opciones.h"

#include <new>
#include <string>

namespace {

// Shows the question pending in the parent window and returns the user's answer to its owner. Draw
// drives the life cycle: it opens the pop-up when it finds a request and collapses it when there
// is none. While open it covers the root window and holds capture and focus; mouse, keys and
// notifications all end in Responde, which closes it, stores the answer and notifies the owner.
// The owner must then collect the answer with PideConfirmacion, or the next Draw opens the same
// question again.
bool Dentro(const GERectangulo& r, int32_t x, int32_t y) {
    return x >= r.x && int64_t(x) < int64_t(r.x) + r.ancho && y >= r.y && int64_t(y) < int64_t(r.y) + r.alto;
}

int32_t Ancho(const GEBitmap* b) { return b ? b->ancho : 0; }
int32_t Alto(const GEBitmap* b) { return b ? b->alto : 0; }
int32_t NoNegativo(int32_t v) { return v < 0 ? 0 : v; }

// The question's font: the colour font, or the notebook font when the colour one is double-byte.
// Without the manager's fonts the built-in character set stands in.
const GEFuente* FuentePregunta() {
    const ServiciosVentanas* s = GetServiciosVentanas();
    if (!s) return nullptr;
    const GEFuente* f = s->GetFuenteVentanas(FUENTE_VENTANAS_12_COLOR);
    if (f && f->dobleByte) return s->GetFuenteVentanas(FUENTE_VENTANAS_8_LIBRETA);
    return f;
}

// Measures with the same choice of font that DibujaPregunta draws with, or wrapping and centring
// would not match the picture.
int32_t MideLinea(const GEFuente* f, const std::string& s) {
    return f ? f->GetAnchoTexto(s.c_str()) : GEAreaDibujo::MideTextoSistema(s.c_str());
}

} // namespace

int V_VentanaPopUp::Init(const char* t, const GERectangulo& r) {
    // Releases the library of an earlier use before its pointer is overwritten below.
    Free();
    xFondo = yFondo = 0;
    abierta = false;
    tipo = 0;
    libreria = nullptr;
    fondo = imagenSi1 = imagenSi2 = imagenNo1 = imagenNo2 = imagenOk1 = imagenOk2 = nullptr;
    rectSi = rectNo = rectOk = {};
    LimpiaBotones();
    cargaIntentada_ = false;
    // An empty rectangle contains no point, so the closed pop-up takes no mouse events from its
    // siblings. Layer 9999 places it after every sibling of that layer or lower.
    GERectangulo colapsado{r.x, r.y, 0, 0};
    return V_Ventana::Init(9999, t, &colapsado);
}

void V_VentanaPopUp::Free() {
    if (inicializada) {
        delete libreria;
        libreria = nullptr;
        // The pictures were obtained from the library, so their pointers go with it. Clearing
        // cargaIntentada_ lets the next opening load them again.
        fondo = imagenSi1 = imagenSi2 = imagenNo1 = imagenNo2 = imagenOk1 = imagenOk2 = nullptr;
        cargaIntentada_ = false;
    }
    V_Ventana::Free();
}

void V_VentanaPopUp::LimpiaBotones() { siPulsado = siArmado = noPulsado = noArmado = okPulsado = okArmado = false; }

void V_VentanaPopUp::CargaGraficos() {
    // Once: a library that is missing is not looked for at every opening.
    cargaIntentada_ = true;
    libreria = new (std::nothrow) GELibreriaGrafica;
    if (libreria && libreria->Carga(kLibreria) == 0) {
        fondo = libreria->GetBitmap("VEntanaPopUp");
        imagenSi1 = libreria->GetBitmap("Yes1");
        imagenSi2 = libreria->GetBitmap("Yes2");
        imagenNo1 = libreria->GetBitmap("No1");
        imagenNo2 = libreria->GetBitmap("No2");
        imagenOk1 = libreria->GetBitmap("Ok1");
        imagenOk2 = libreria->GetBitmap("Ok2");
    }
    // Missing pictures count as empty: buttons without a pressed picture cannot be hit.
    uint32_t anchoPantalla = uint32_t(g_Opciones ? g_Opciones->GetAnchoPantalla() : 0);
    uint32_t altoPantalla = uint32_t(g_Opciones ? g_Opciones->GetAltoPantalla() : 0);
    // Centres the background: a screen 640 wide and a picture 300 wide give 320 - 150 = 170. For a
    // picture 800 wide the unsigned difference wraps and the cast turns it into -80.
    xFondo = int32_t(anchoPantalla / 2 - uint32_t(Ancho(fondo)) / 2);
    yFondo = int32_t(altoPantalla / 2 - uint32_t(Alto(fondo)) / 2);
    const int32_t w = Ancho(fondo), top = yFondo + 85;
    // Leaves three equal gaps around two buttons. With a background of 300 and buttons of 60 the
    // gap is (300 - 120) / 3 = 60, so Yes starts at 60 and No at 60 + 2 * 60 = 180.
    rectSi = {xFondo + NoNegativo((w - 2 * Ancho(imagenSi2)) / 3), top, Ancho(imagenSi2), Alto(imagenSi2)};
    rectNo = {xFondo + NoNegativo(Ancho(imagenNo2) + 2 * NoNegativo((w - 2 * Ancho(imagenNo2)) / 3)), top,
              Ancho(imagenNo2), Alto(imagenNo2)};
    rectOk = {xFondo + NoNegativo((w - Ancho(imagenOk2)) / 2), top, Ancho(imagenOk2), Alto(imagenOk2)};
}

void V_VentanaPopUp::Abre() {
    if (gestor && gestor->raiz) SetRect(gestor->raiz->rect);
    if (!cargaIntentada_) CargaGraficos();
    PeticionConfirmacion* p = padre ? padre->GetPeticion() : nullptr;
    tipo = p ? p->tipo : 0;
    // Presses left over from the previous question must not answer this one.
    LimpiaBotones();
    abierta = true;
    if (gestor) {
        gestor->SetCaptura(this);
        gestor->SetFoco(this);
    }
    if (ServiciosVentanas* s = GetServiciosVentanas()) s->ShowCursor(true);
}

void V_VentanaPopUp::Colapsa() {
    // Draw calls this each time there is no question. Without this test it would take capture and
    // focus away from other windows at every frame.
    if (rect.ancho == 0 && rect.alto == 0) return;
    GERectangulo raiz = gestor && gestor->raiz ? gestor->raiz->rect : GERectangulo{};
    SetRect({raiz.x, raiz.y, 0, 0});
    if (gestor) {
        gestor->ReleaseCaptura(gestor->capturada);
        gestor->SueltaFoco();
    }
    if (ServiciosVentanas* s = GetServiciosVentanas()) s->ShowCursor(true);
}

void V_VentanaPopUp::Draw(GEAreaDibujo& area) {
    if (!abierta) {
        if (padre && padre->peticion.pendiente) {
            Abre();
        } else {
            Colapsa();
            return;
        }
    }
    DibujaContenido(area);
    V_Ventana::Draw(area);
}

void V_VentanaPopUp::DibujaContenido(GEAreaDibujo& area) {
    // Without a background nothing is drawn, but the pop-up still answers.
    if (!fondo) return;
    area.DrawBitmap(xFondo, yFondo, fondo, 0, nullptr, DIBUJO_NORMAL, 32);
    auto boton = [&](const GERectangulo& r, bool pulsado, GEBitmap* b2, GEBitmap* b1) {
        GEBitmap* b = pulsado ? b2 : b1;
        if (b) area.DrawBitmap(r.x, r.y, b, 0, nullptr, DIBUJO_NORMAL, 32);
    };
    if (tipo == PeticionConfirmacion::TIPO_SI_NO) {
        boton(rectSi, siPulsado, imagenSi2, imagenSi1);
        boton(rectNo, noPulsado, imagenNo2, imagenNo1);
    } else if (tipo == PeticionConfirmacion::TIPO_ACEPTAR) {
        boton(rectOk, okPulsado, imagenOk2, imagenOk1);
    }
    PeticionConfirmacion* p = padre ? padre->GetPeticion() : nullptr;
    if (p && p->texto) DibujaPregunta(area, p->texto);
}

// Needs fondo, which DibujaContenido has checked. Splits the text greedily at blanks and centres
// each line between margins of 20 pixels.
void V_VentanaPopUp::DibujaPregunta(GEAreaDibujo& area, const char* texto) {
    const int32_t maximo = fondo->ancho - 40;
    const std::string t = texto;
    const uint16_t blanco = area.GetColor(255, 255, 255);
    const GEFuente* fuente = FuentePregunta();
    // Lines are spaced by the tallest glyph of the whole question.
    const int32_t altoLinea = fuente ? fuente->GetAltoTexto(texto) : 16;
    int32_t y = yFondo + 32;
    size_t inicio = 0;
    while (inicio < t.size()) {
        // The last word end that fits, or the first one at all when even that does not fit.
        size_t corte = std::string::npos;
        size_t desde = inicio;
        while (true) {
            size_t fin = t.find(' ', desde);
            bool finTexto = fin == std::string::npos;
            if (finTexto) fin = t.size();
            // A line exactly as wide as maximo is already too wide. If "Save the" fits and "Save
            // the game?" does not, corte stops at 8 and the next line starts at 9, after the
            // blank.
            if (MideLinea(fuente, t.substr(inicio, fin - inicio)) >= maximo) {
                if (corte == std::string::npos) corte = fin;
                break;
            }
            corte = fin;
            if (finTexto) break;
            desde = fin + 1;
        }
        std::string linea = t.substr(inicio, corte - inicio);
        // With maximo 260 a line of 100 starts 20 + 80 = 100 pixels into the background. A single
        // word that is too wide starts at the left margin.
        int32_t x = xFondo + 20 + NoNegativo((maximo - MideLinea(fuente, linea)) / 2);
        if (fuente)
            area.DrawTexto(*fuente, x, y, blanco, linea.c_str(), DIBUJO_NORMAL);
        else
            area.DrawTextoSistema(x, y, blanco, 0, linea.c_str());
        y += altoLinea + 1;
        // A line that ends at a blank goes on after it.
        inicio = corte < t.size() && t[corte] == ' ' ? corte + 1 : corte;
    }
}

// Any type other than the yes/no question gives RESPUESTA_ACEPTAR.
int32_t V_VentanaPopUp::RespuestaEnter() const {
    return tipo == PeticionConfirmacion::TIPO_SI_NO ? PeticionConfirmacion::RESPUESTA_SI
                                                    : PeticionConfirmacion::RESPUESTA_ACEPTAR;
}

// With sueltaEntrada false, capture and focus are kept until a Draw finds no pending question and
// collapses the pop-up.
void V_VentanaPopUp::Responde(int32_t respuesta, bool sueltaEntrada) {
    if (sueltaEntrada && gestor) {
        gestor->ReleaseCaptura(gestor->capturada);
        gestor->SueltaFoco();
    }
    // Closed before the owner is notified, so a new question posted from its handler is opened by
    // the next Draw.
    abierta = false;
    PeticionConfirmacion* p = GetPeticion();
    SetRespuesta(respuesta);
    if (p && p->dueno) p->dueno->OnNotificaHija(p->hija, p->codigo, p->valor);
}

// A press arms a button, and it counts as pressed only while the pointer is over it. Press Yes,
// slide off and siPulsado turns false with siArmado still true; slide back and release, and the
// answer is Yes. Released elsewhere, the button is disarmed and the question stays open.
void V_VentanaPopUp::OnMouse(int32_t contexto, const EventoInput& e) {
    if (!abierta) {
        V_Ventana::OnMouse(contexto, e);
        return;
    }
    const bool siNo = tipo == PeticionConfirmacion::TIPO_SI_NO, ok = tipo == PeticionConfirmacion::TIPO_ACEPTAR;
    switch (e.tipo) {
        case EVT_RATON_MOVIDO:
            if (siNo) {
                siPulsado = Dentro(rectSi, e.a, e.b) && siArmado;
                noPulsado = Dentro(rectNo, e.a, e.b) && noArmado;
            } else if (ok) {
                okPulsado = Dentro(rectOk, e.a, e.b) && okArmado;
            }
            break;
        case EVT_IZQ_ABAJO:
            if (siNo) {
                if (Dentro(rectSi, e.a, e.b))
                    siPulsado = siArmado = true;
                else if (Dentro(rectNo, e.a, e.b))
                    noPulsado = noArmado = true;
            } else if (ok && Dentro(rectOk, e.a, e.b)) {
                okPulsado = okArmado = true;
            }
            break;
        // The right button answers No to every type of question.
        case EVT_DCHO_ABAJO: Responde(PeticionConfirmacion::RESPUESTA_NO); break;
        case EVT_IZQ_ARRIBA:
            if (siNo) {
                if (siPulsado)
                    Responde(PeticionConfirmacion::RESPUESTA_SI);
                else if (noPulsado)
                    Responde(PeticionConfirmacion::RESPUESTA_NO);
                else
                    siArmado = noArmado = false;
            } else if (ok) {
                if (okPulsado)
                    Responde(PeticionConfirmacion::RESPUESTA_ACEPTAR);
                else
                    okArmado = false;
            }
            break;
        default: V_Ventana::OnMouse(contexto, e); break;
    }
}

bool V_VentanaPopUp::OnKey(int32_t, const EventoInput& e) {
    if (!abierta) return false;
    if (tipo == PeticionConfirmacion::TIPO_TECLA && e.tipo == EVT_TECLA_ARRIBA) {
        // The answer is the code of the released key itself, not one of the RESPUESTA values.
        Responde(e.a, false);
        return true;
    }
    if (e.tipo != EVT_TECLA_ABAJO || e.modificadores != 0) return false;
    switch (e.a) {
        case 13: Responde(RespuestaEnter()); return true;
        case 27: Responde(PeticionConfirmacion::RESPUESTA_NO); return true;
        case 37:
        // The left and right arrows are reported as handled but change nothing.
        case 39: return true;
        default: return false;
    }
}

// Code 1 answers as Enter does, 6 and 7 answer No. An answered message stops here; the others go
// on to the children.
void V_VentanaPopUp::Notifica(int32_t a, const EventoInput& e) {
    if (abierta && e.tipo == EVT_USUARIO_PULSA) {
        if (e.a == 1) {
            Responde(RespuestaEnter());
            return;
        }
        if (e.a == 6 || e.a == 7) {
            Responde(PeticionConfirmacion::RESPUESTA_NO);
            return;
        }
    }
    V_Ventana::Notifica(a, e);
}
