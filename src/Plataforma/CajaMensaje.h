// Message boxes: an SDL box when a display is there, else the text on standard error.
#pragma once

enum class BotonesCaja { Aceptar, AbortarReintentarIgnorar, SiNo };
enum class RespuestaCaja { Aceptar, Abortar, Reintentar, Ignorar, Si, No };

// The labels of a yes/no box's buttons, in UTF-8: the caller takes them from its string table.
struct EtiquetasSiNo {
    const char* si = nullptr;
    const char* no = nullptr;
};

// Without a display nobody can answer: Abort, and No to a yes/no question. A yes/no box without
// labels shows the Spanish yes and no.
RespuestaCaja PlataformaCajaMensaje(const char* titulo, const char* texto, BotonesCaja botones,
                                    const EtiquetasSiNo& etiquetas = {});
