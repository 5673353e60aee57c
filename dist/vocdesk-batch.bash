# bash completion for vocdesk-batch
_vocdesk_batch()
{
    local cur prev words cword
    _init_completion || return

    case $prev in
        --app-dir)
            _filedir -d
            return
            ;;
        --format)
            COMPREPLY=($(compgen -W 'coco yolo' -- "$cur"))
            return
            ;;
    esac

    # The command is the first word that is neither an option nor the value of --app-dir.
    local i command=
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            --app-dir) ((i++)) ;;
            -*) ;;
            *) command=${words[i]}; break ;;
        esac
    done

    if [[ -z $command ]]; then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W '--app-dir --help --version' -- "$cur"))
        else
            COMPREPLY=($(compgen -W 'postprocess annotate export' -- "$cur"))
        fi
        return
    fi

    case $command in
        export)
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W '--format' -- "$cur"))
            else
                _filedir -d
            fi
            ;;
        postprocess)
            if [[ $prev == --jobs ]]; then
                return
            elif [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W '--jobs' -- "$cur"))
            else
                _filedir -d
            fi
            ;;
        annotate)
            _filedir -d
            ;;
    esac
} &&
    complete -F _vocdesk_batch vocdesk-batch
