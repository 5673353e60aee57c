#pragma once

class QWidget;
class fileWidget;
class myScene;
class pushbuttonWidget;
class viewWidget;

// What the application's key handling (mainKeyFilter) may ask of the window it serves: the
// window whose keys count, its canvas, picture list and attribute panel, and filing. The main
// window implements it, so the key handling needs no knowledge of the window's own class.
class keyTarget
{
public:
    virtual ~keyTarget() = default;

    // The top-level window: keys of widgets inside it are handled, others are left alone.
    virtual QWidget *keyWindow() = 0;
    virtual myScene *scene() const = 0;
    virtual viewWidget *viewContainer() const = 0;
    virtual fileWidget *pictureList() const = 0;
    virtual pushbuttonWidget *attributePanel() const = 0;
    // What the file button does, notices included (Ctrl+S).
    virtual void fileCommand() = 0;
    // Files the current picture; true when it was filed (Ctrl+Enter then opens the next).
    virtual bool fileCurrentPicture() = 0;
};
