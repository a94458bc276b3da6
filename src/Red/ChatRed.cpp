// Network chat and status: the chat input line and history, the notices drawn over a network
// mission or menu, their word wrapping, and the network frame-rate line.
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GEFuente.h"
#include "Main/FuentesAplicacion.h"
#include "Main/GestorAplicacion.h"
#include "Main/VentanaPrincipal.h"
#include "Red/ColaMensajesRed.h"
#include "Red/MensajeRed.h"
#include "Red/PartidaRed.h"
#include "utils/ConfigFuentes.h"
#include "utils/Opciones.h"
#include "utils/TablaCadenas.h"

#include <algorithm>
#include <string>

namespace {

// Takes the chat typing, stores the lines that arrive and paints them together with the notices. A
// typed line goes out through the message queue, and a copy for its author goes into his own
// queue, where it waits like a message from anyone else. Drawing also runs the clocks: a draw call
// spends a frame of the last-line or temporary-notice counter, so drawing twice in one frame
// shortens both. Opening the chat shows the history, and Enter or Escape hides it again.
constexpr uint16_t kColorChat = 0xD677;
constexpr uint16_t kBlanco = 0xFFFF;
constexpr int32_t kFramesUltimaLinea = 75;
constexpr int32_t kMaxEditChat = 60;

bool UsaIme() { return g_ConfigFuentes && g_ConfigFuentes->idiomaOriental; }

void ActivaIme(bool activa) {
    if (!UsaIme() || !g_VentanaPrincipal) return;
    if (activa)
        g_VentanaPrincipal->ActivaIME();
    else
        g_VentanaPrincipal->DesactivaIME();
}

// A missing table or entry gives back the id itself, so a caller may also pass plain text in place
// of an id.
const char* TextoDe(const char* id) {
    const char* t = g_TablaCadenas ? g_TablaCadenas->GetCadenaNombre(id) : nullptr;
    return t ? t : id;
}

GEModoVideo ModoPantalla() {
    GEModoVideo m;
    if (g_VentanaPrincipal) g_VentanaPrincipal->GetModoVideo(m);
    // One unusable side replaces both, so a width from one source is not paired with a height from
    // another.
    if ((m.ancho <= 0 || m.alto <= 0) && g_Opciones) {
        m.ancho = g_Opciones->GetAnchoPantalla();
        m.alto = g_Opciones->GetAltoPantalla();
    }
    if (m.ancho <= 0 || m.alto <= 0) {
        m.ancho = 640;
        m.alto = 480;
    }
    return m;
}

int32_t AltoFuente(const GEFuente* f) { return f ? f->altoLinea : 0; }

} // namespace

void PartidaRed::AbreChat() {
    // The edit line is set up on first use, because it needs a font. Without one, or if Init
    // fails, the method leaves before the chat is marked as open.
    if (!EditChat.inicializado) {
        GEFuente* f = FuenteEstado ? FuenteEstado : FuenteChat;
        if (!f || EditChat.Init(f, 150, 450, kMaxEditChat, 450, " ", kColorChat, f->dobleByte) != 0) return;
    }
    ActivaIme(true);
    ChatActivo = MuestraHistorial = true;
    EditChat.SetTexto(" ");
}

// True means the event was used up. With the chat open that holds for everything from
// EVT_TECLA_ABAJO to EVT_CARACTER, whatever the edit line did with it; the range test depends on
// the order of those values.
bool PartidaRed::OnTeclaChat(const EventoInput& e) {
    if (!ChatActivo || e.tipo < EVT_TECLA_ABAJO || e.tipo > EVT_CARACTER) return false;
    int32_t r = EditChat.OnKey(e, nullptr);
    if (r == EditTexto::RESULTADO_ENTER) {
        std::string escrito = EditChat.GetTexto();
        // A lone blank is the text AbreChat puts in, so Enter on an untouched line closes the chat
        // and sends nothing.
        if (escrito.size() > 1 || (escrito.size() == 1 && escrito[0] != ' ')) {
            // The author's name travels inside the text, as in "Ana: hola". An id outside the
            // player list gives index -1, then a null record and an empty name.
            const JugadorSesion* yo = Cola ? Cola->GetJugador(Cola->FindJugador(Cola->GetIdLocal())) : nullptr;
            std::string linea = std::string(yo ? yo->Nombre : "") + ": " + escrito;
            EnviaChat(linea.c_str());
        }
    }
    if (r == EditTexto::RESULTADO_ENTER || r == EditTexto::RESULTADO_ESCAPE) {
        ChatActivo = MuestraHistorial = false;
        ActivaIme(false);
    }
    return true;
}

void PartidaRed::EnviaChat(const char* texto) {
    if (!Cola || !texto) return;
    MensajeRed m = MensajeRed::Chat(texto);
    // Envia would not do here: it makes a local copy only on the host, while the author must see
    // his line on any machine.
    Cola->EnviaOtros(m);
    Cola->EntregaLocal(m);
}

void PartidaRed::OnChat(const MensajeRed& m) {
    int32_t n = std::clamp(NumLineasChat, 1, kMaxLineasChat);
    int32_t i = NumChat;
    if (NumChat >= n) {
        // The last line keeps its colour for a sender without a record.
        for (int32_t k = 0; k + 1 < n; ++k) LineasChat[k] = LineasChat[k + 1];
        i = n - 1;
    }
    LineaChat& l = LineasChat[i];
    if (const JugadorRed* j = FindJugador(m.De)) l.Color = GetColorJugador(j->Color);
    l.Texto = m.GetTexto(0).substr(0, kMaxTextoChat);
    NumChat++;
    if (s_LineaChat) s_LineaChat(l.Texto);
    if (!MuestraHistorial) {
        MuestraUltimaLinea = true;
        FramesUltimaLinea = kFramesUltimaLinea;
    }
}

// The notices share the centre of the screen, so when several apply the later one is drawn over
// the earlier.
void PartidaRed::DrawEstado(GEAreaDibujo& area) {
    if (Pausado) DrawAviso(area, "GAPA");
    if (SesionPerdida) DrawAviso(area, "COLO");
    if (AvisoEspera) DrawAviso(area, AvisoEsperaLarga ? "ESMU" : "ESPL");
    DrawAvisoTemporal(area);

    GEFuente* f = FuenteEstado ? FuenteEstado : FuenteChat;
    int32_t h = AltoFuente(f);
    int32_t n = std::clamp(NumLineasChat, 1, kMaxLineasChat);
    if (MuestraHistorial) {
        bool doble = f && f->dobleByte;
        for (int32_t i = 0; i < n; ++i) {
            // With n = 4 and h = 12 the rows start at 380 and go down by 20: 380, 400, 420, 440. A
            // double-byte font gives 410, 423, 436, 449.
            int32_t y = 380 - (n - 3) * h + h + (doble ? 13 * i + 30 : 20 * i);
            if (f && i < NumChat) area.DrawTexto(*f, 50, y, kColorChat, LineasChat[i].Texto.c_str(), DIBUJO_NORMAL);
        }
    } else if (MuestraUltimaLinea) {
        // NumChat may exceed the slots in use, hence the minimum; with no line yet this is -1 and
        // nothing is drawn.
        int32_t ultima = std::min(NumChat, n) - 1;
        if (f && ultima >= 0)
            area.DrawTexto(*f, 50, h + 380, kColorChat, LineasChat[ultima].Texto.c_str(), DIBUJO_NORMAL);
        // The count stands still while the history is open, so a line interrupted by it shows for
        // its remaining frames afterwards.
        if (--FramesUltimaLinea <= 0) MuestraUltimaLinea = false;
    }
    if (ChatActivo && f) {
        const char* prompt = TextoDe("CCHA");
        // The prompt is aligned to end at x = 150, where AbreChat places the edit line.
        area.DrawTexto(*f, 150 - f->GetAnchoTexto(prompt), h + 450, kBlanco, prompt, DIBUJO_NORMAL);
        EditChat.Draw(area);
    }
    if (Desincronizado) {
        area.FillRect(GERectangulo{0, 0, 230, 40}, area.GetColor(255, 0, 255), DIBUJO_MEDIO);
        area.DrawTextoSistema(8, 15, area.GetColor(255, 255, 0), 0, "!!!!DES-SINCRONIZACION!!!!");
    } else if (g_GestorAplicacion && g_GestorAplicacion->IsModoDesarrollo() && g_Opciones &&
               g_Opciones->usarComprobacionCrc) {
        area.DrawTextoSistema(0, 0, area.GetColor(0, 255, 0), 0, "SINC OK");
    }
}

void PartidaRed::DrawEstadoCorto(GEAreaDibujo& area) {
    if (SesionPerdida) DrawAviso(area, "COLO");
    DrawAvisoTemporal(area);
}

void PartidaRed::DrawAvisoTemporal(GEAreaDibujo& area) {
    if (FramesAvisoTemporal > 0 && !AvisoTemporal.empty()) {
        DrawAviso(area, AvisoTemporal.c_str());
        // Cleared after the drawing, which reads the string through a pointer into it.
        if (--FramesAvisoTemporal <= 0) AvisoTemporal.clear();
    }
}

void PartidaRed::DrawAviso(GEAreaDibujo& area, const char* idTexto) {
    GEModoVideo modo = ModoPantalla();
    int32_t w = VentanaPopup ? VentanaPopup->ancho : 0;
    int32_t h = VentanaPopup ? VentanaPopup->alto : 0;
    // A 300 × 120 popup on an 800 × 600 screen lands at 250, 240.
    int32_t x = (modo.ancho - w) / 2;
    int32_t y = (modo.alto - h) / 2;
    if (VentanaPopup) area.DrawBitmap(x, y, VentanaPopup);
    DrawTextoAjustado(area, TextoDe(idTexto), w, x, y, 50, 35);
}

void PartidaRed::DrawTextoAjustado(GEAreaDibujo& area, const char* texto, int32_t ancho, int32_t x, int32_t y,
                                   int32_t margenX, int32_t margenY) {
    GEFuente* f = FuenteEstado ? FuenteEstado : FuenteChat;
    if (!f || !texto) return;
    std::string resto = texto;
    int32_t util = ancho - margenX;
    int32_t dy = 0;
    while (true) {
        int32_t corte = CortaLinea(resto.c_str(), *f, util);
        std::string linea = resto.substr(0, static_cast<size_t>(corte));
        // Centres the line in the usable width: with 250 usable and a line of 190, 30 are left
        // free on each side. A word wider than that starts at the margin instead of left of it.
        int32_t libre = std::max(0, (util - f->GetAnchoTexto(linea.c_str())) / 2);
        area.DrawTexto(*f, x + margenX / 2 + libre, y + margenY + dy, kBlanco, linea.c_str(), DIBUJO_NORMAL);
        dy += f->altoLinea + 1;
        // An empty text gives a cut of 0, which has to end the loop because erasing nothing would
        // repeat it forever.
        if (corte <= 0 || static_cast<size_t>(corte) >= resto.size()) break;
        resto.erase(0, static_cast<size_t>(corte));
        // The blank that ended the line does not open the next one.
        size_t inicio = resto.find_first_not_of(' ');
        if (inicio == std::string::npos) break;
        resto.erase(0, inicio);
    }
}

// Returns the bytes that fit, up to the end of a word and without the blank after it. At 10 pixels
// a character and a limit of 80, "uno dos tres" measures 30, 70 and 120, so the cut is 7.
int32_t PartidaRed::CortaLinea(const char* texto, const GEFuente& fuente, int32_t anchoMax) {
    if (!texto) return 0;
    std::string s = texto;
    size_t fin = 0;
    size_t pos = 0;
    while (pos < s.size()) {
        size_t blanco = s.find(' ', pos);
        size_t finPalabra = blanco == std::string::npos ? s.size() : blanco;
        // The first word is taken even when it is too wide; DrawTextoAjustado needs that progress
        // to finish.
        if (fin > 0 && fuente.GetAnchoTexto(s.substr(0, finPalabra).c_str()) > anchoMax) break;
        fin = finPalabra;
        if (blanco == std::string::npos) break;
        pos = blanco + 1;
    }
    return static_cast<int32_t>(fin);
}

void PartidaRed::DrawFps(GEAreaDibujo& area, bool muestraColchon) {
    // Turn length in milliseconds: 50000 ticks at a frequency of 1000000 make 50 ms, shown as 20
    // per second. A zero result skips the line and with it the division by t.
    double t = Frecuencia > 0 ? static_cast<double>(DuracionTurno) * 1000.0 / static_cast<double>(Frecuencia) : 0.0;
    if (t > 0.0) {
        bool servidor = Cola && Cola->IsServidor();
        area.PrintfSistema(300, ModoPantalla().alto - 20, area.GetColor(255, 0, 0), 0,
                           "FPSRED: %3.2f ( %3.2f ms) VR: %d %s", 1000.0 / t, t, TurnosHechos, servidor ? "SERV" : " ");
    }
    if (muestraColchon) area.PrintfSistema(0, 0, 0xFFFF, 0, "\t090TicksColchon:\t990 %d", Colchon);
}
