#pragma once

#include <QFont>
#include <QPointF>
#include <QString>
#include <QTextLayout>

class QPainter;
class QPaintDevice;

namespace dolvero {

// A text wrapped in a width and measured at the reports' reference resolution
// (720 dots per inch), whatever device it is drawn on later: the layout of a
// report is made once and every device draws the same lines at the same
// places. Fonts named "Arial", "Courier New" or "Times New Roman" that the
// system lacks are drawn with their metric twins (Liberation Sans, Mono,
// Serif), so a report measures the same on every computer.
class TextoDiagramado
{
public:
    static constexpr double PontosPorMm = 720.0 / 25.4;

    // The device every report text is measured on.
    static QPaintDevice &referencia();
    // The font as it is drawn: the family replaced when missing, no hinting.
    static QFont fonteResolvida(const QFont &fonte);

    // Wraps the text (at word boundaries, or anywhere in a word longer than
    // the width) in a width of millimetres; a line break of the text starts a
    // new line. Only the horizontal part of the alignment counts here.
    TextoDiagramado(const QString &texto, const QFont &fonte, double larguraMm, Qt::Alignment alinhamento);
    TextoDiagramado(const TextoDiagramado &) = delete;
    TextoDiagramado &operator=(const TextoDiagramado &) = delete;

    // The height of its lines.
    double alturaMm() const { return alturaMm_; }
    // The height the text takes in the width, as alturaMm() of its layout
    // gives it, without laying out a text that plainly fits on one line:
    // the layout of a report measures every text of every row.
    static double alturaMm(const QString &texto, const QFont &fonte, double larguraMm, Qt::Alignment alinhamento);
    // The text plainly fits on one line of the width (a dot to spare),
    // measured without a layout.
    static bool cabeFolgado(const QString &texto, const QFont &fonte, double larguraMm);
    // The width of its widest line, as the text needs it.
    double larguraNaturalMm() const;

    // Draws the lines from a corner given in millimetres, on a painter whose
    // unit is one dot of the reference resolution.
    void desenha(QPainter &pintor, QPointF cantoMm) const;

private:
    QTextLayout layout_;
    double alturaMm_ = 0;
};

} // namespace dolvero
